#pragma once
// Colour ramps for palettised drawing: tables of 0x00RRGGBB colours indexed
// by an 8-bit level, built in GFixed arithmetic so that every step is exact.
// Each function writes entries 0 to 254 of the caller's table and never
// entry 255.
#include <cstdint>

// From black up to the colour, which sits at the level of its own
// brightness L (the rounded mean of its channels), then on to white. A colour
// as bright as L = 255 gives black to colour only.
void BuildColorRampThroughColor(uint32_t colour, uint32_t* table);
// From black to the colour.
void BuildColorRampFromBlack(uint32_t colour, uint32_t* table);
// From the colour to white.
void BuildColorRampToWhite(uint32_t colour, uint32_t* table);

// One level of the through-colour ramp computed directly (L without the
// lower bound of 1; channels rounded and packed without limiting).
uint32_t ColorRampThroughColorLevel(uint32_t colour, int level);

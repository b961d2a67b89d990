#pragma once
// Sending a best score to the results page: a short tab-separated record of
// the score and the player's name, encoded into decimal digits with a keyed
// chain, appended to the page's address and opened in the web browser.
// Nothing is sent by the game itself and no answer is read.
//
// The encoding only keeps the record from being read or edited at a glance;
// its constants are shared with the results server and are never logged.
#include <cstdint>
#include <string>

#include "core/GString.h"

struct GScoreEncoding {
    uint8_t mask;         // folded into the second check byte
    uint8_t initialChain;  // the chaining byte before the first plain byte
    uint8_t key[10];
};

class GScoreSubmission {
public:
    // The settings the results server must agree on, with their defaults.
    static const GScoreEncoding kDefaultEncoding;
    static constexpr const char* kDefaultAddress = "https://results.example.org/cgi-bin/gameres.pl?g=";
    static constexpr const char* kDefaultGameCode = "orbanta";
    // Scores above this are sent as 0.
    static constexpr uint32_t kMaxScore = 999999999u;

    void SetEncoding(const GScoreEncoding& encoding) { m_encoding = encoding; }
    // The address up to the game code (which is appended, then "&e=").
    void SetAddress(const char* address) { m_address = address ? address : ""; }
    void SetGameCode(const char* code) { m_gameCode = code ? code : ""; }

    // "score\t0\tname\tgame code\texe" in UTF-8; tabs in the name become
    // spaces so that the fields stay apart.
    std::string BuildRecord(uint32_t best, const GString& name) const;
    // Three decimal digits per byte of the two check bytes and the record.
    std::string Encode(const std::string& record) const;
    // The whole address for a record.
    std::string Address(const std::string& record) const;

    // Submits best unless a greater score was submitted before; the last
    // submitted score is raised only when the browser was started. 1 when
    // the address was handed on.
    int Submit(uint32_t best, const GString& name, uint32_t& lastSubmitted) const;

private:
    GScoreEncoding m_encoding = kDefaultEncoding;
    std::string m_address = kDefaultAddress;
    std::string m_gameCode = kDefaultGameCode;
};

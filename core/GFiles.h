#pragma once
// File access relative to the current folder, record files, alerts and small
// system utilities.

// Called with every object just returned by allocation; does nothing.
template <class T>
inline void AssertAllocated(T*) {}

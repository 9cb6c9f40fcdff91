// Result codes in the Windows style that the whole game passes around: negative means failure.
#pragma once
#include <cstdint>

using HRESULT = int32_t;

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
constexpr HRESULT E_NOTFOUND = static_cast<HRESULT>(0x80070002u);   // file not found
constexpr HRESULT E_INVALIDDATA = static_cast<HRESULT>(0x88760B59u);  // image or data that does not decode
constexpr HRESULT E_NOTAVAILABLE = static_cast<HRESULT>(0x8876086Au); // no device / feature missing
constexpr HRESULT E_WRITEFAULT = static_cast<HRESULT>(0x8007001Du);   // a file could not be written
constexpr HRESULT E_FILETOOLARGE = static_cast<HRESULT>(0x800700DFu); // larger than its reader accepts

constexpr bool FAILED(HRESULT hr) { return hr < 0; }
constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }

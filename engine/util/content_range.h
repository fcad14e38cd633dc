#pragma once
// Numbers read from content files are held to a sane range: a value outside it is
// logged with its file and element and clamped, so one damaged number cannot ask for a
// huge allocation, overflow a sum or keep a loop running.

#include <cstdint>
#include <string>

// Coordinates and sizes in pixels: far beyond any picture, small enough that sums and
// differences of a few of them stay inside 32 bits.
constexpr int32_t kMaxContentPixels = 1 << 16;
// Cells of a grid along one side.
constexpr int32_t kMaxContentCells = 256;
// Things one element asks to be made or repeated (bullets of a burst, bursts, layers).
constexpr int32_t kMaxContentCount = 1000;

// value limited to low..high; a value outside is logged as
// "<file>: <element> <attribute>=<value> is outside low..high; <limit> is used".
int32_t ClampContentNumber(int32_t value, int32_t low, int32_t high, const std::string& file,
                           const std::string& element, const char* attribute);

// The float form: NaN is outside every range and gets `low`.
float ClampContentFloat(float value, float low, float high, const std::string& file, const std::string& element,
                        const char* attribute);

// A pixel coordinate or size: -kMaxContentPixels..kMaxContentPixels.
inline int32_t ClampContentPixels(int32_t value, const std::string& file, const std::string& element,
                                  const char* attribute) {
  return ClampContentNumber(value, -kMaxContentPixels, kMaxContentPixels, file, element, attribute);
}

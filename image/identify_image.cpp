#include "image/identify_image.h"
#include "image/markers.h"

namespace corvane {

HRESULT IdentifyImage(const std::uint8_t* image, std::uint32_t length, std::int32_t* family) {
  if (image == nullptr || length == 0) return E_FAIL;
  if (family == nullptr) return E_INVALIDARG;

  // The matcher never steps back: after a mismatch a counter restarts at 0 and
  // looks for the marker's first byte only from the next byte on.
  std::array<std::uint16_t, NOTICE_MARKERS.size()> matched{};
  bool found = false;
  std::int32_t result = 0;
  for (std::uint32_t i = 0; i < length && !found; ++i) {
    for (std::size_t m = 0; m < NOTICE_MARKERS.size(); ++m) {
      matched[m] = image[i] == NOTICE_MARKERS[m].ByteAt(matched[m]) ? matched[m] + 1 : 0;
    }
    for (std::size_t m = 0; m < NOTICE_MARKERS.size(); ++m) {
      if (matched[m] == NOTICE_MARKERS[m].MatchedLength()) {
        result = NOTICE_MARKERS[m].family;
        found = true;
      }
    }
  }
  if (!found) return E_FAIL;
  *family = result;
  return S_OK;
}

}  // namespace corvane

#pragma once

#include <iconv.h>

#include <cstddef>

namespace codepage {

// One direction of an iconv conversion, closed when it goes out of scope.
class IconvConverter {
 public:
  // Outcome of one call of Convert.
  enum class Result {
    kDone,        // all input consumed
    kInvalid,     // the input stops at a sequence the source charset lacks or
                  // a character the target charset lacks
    kIncomplete,  // the input ends inside a multi-byte sequence
    kFull,        // the output buffer is full
  };

  // A converter that converts nothing (valid() is false).
  IconvConverter() noexcept = default;

  // Opens a converter from `from` to `to` (iconv names). valid() tells
  // whether the system has one.
  IconvConverter(const char* to, const char* from) noexcept;
  ~IconvConverter();

  IconvConverter(IconvConverter&& other) noexcept;
  IconvConverter& operator=(IconvConverter&& other) noexcept;
  IconvConverter(const IconvConverter&) = delete;
  IconvConverter& operator=(const IconvConverter&) = delete;

  bool valid() const noexcept { return handle_ != kInvalidHandle; }

  // Converts as much of [in, in + in_left) as it can into [out, out + out_left),
  // advancing the pointers and shrinking the counts by what was used.
  Result Convert(const char*& in, std::size_t& in_left, char*& out, std::size_t& out_left) noexcept;

  // Puts the converter back into its initial shift state.
  void Reset() noexcept;

  // Converts the whole of `in` as one text: converts, then flushes what the
  // converter holds back, then resets it. Returns the number of bytes written
  // to `out`, or -1 when the input is invalid, incomplete or too long for `out`.
  long ConvertAlone(const char* in, std::size_t in_left, char* out, std::size_t room) noexcept;

 private:
  static inline const iconv_t kInvalidHandle = reinterpret_cast<iconv_t>(-1);
  iconv_t handle_ = kInvalidHandle;
};

}  // namespace codepage

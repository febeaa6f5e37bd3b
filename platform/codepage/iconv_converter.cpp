/*
 * Owns one iconv handle and hands it on only by moving: the destructor or a move assignment closes
 * it, and a moved-from object holds the invalid handle, so it closes nothing. Convert turns a
 * failed call's errno into a Result. ConvertAlone converts, flushes and resets, so one converter
 * can serve text after text.
 */
#include "codepage/iconv_converter.h"

#include <cerrno>
#include <utility>

namespace codepage {

IconvConverter::IconvConverter(const char* to, const char* from) noexcept
    : handle_(iconv_open(to, from)) {}

IconvConverter::~IconvConverter() {
  if (valid()) iconv_close(handle_);
}

IconvConverter::IconvConverter(IconvConverter&& other) noexcept
    : handle_(std::exchange(other.handle_, kInvalidHandle)) {}

IconvConverter& IconvConverter::operator=(IconvConverter&& other) noexcept {
  if (this != &other) {
    if (valid()) iconv_close(handle_);
    handle_ = std::exchange(other.handle_, kInvalidHandle);
  }
  return *this;
}

IconvConverter::Result IconvConverter::Convert(const char*& in, std::size_t& in_left, char*& out,
                                               std::size_t& out_left) noexcept {
  // iconv's input pointer is not const-qualified, though it only reads it.
  char* source = const_cast<char*>(in);
  // On failure iconv still advances source and out and shrinks both counts by what it used, so a
  // caller can resume from where it stopped.
  const std::size_t done = iconv(handle_, &source, &in_left, &out, &out_left);
  in = source;
  if (done != static_cast<std::size_t>(-1)) return Result::kDone;
  switch (errno) {
    case EILSEQ:
      return Result::kInvalid;
    case EINVAL:
      return Result::kIncomplete;
    default:
      return Result::kFull;
  }
}

void IconvConverter::Reset() noexcept { iconv(handle_, nullptr, nullptr, nullptr, nullptr); }

long IconvConverter::ConvertAlone(const char* in, std::size_t in_left, char* out,
                                  std::size_t room) noexcept {
  char* const first = out;
  std::size_t out_left = room;
  bool converted = Convert(in, in_left, out, out_left) == Result::kDone;
  // A converter that waits for a combining mark writes the waiting letter only
  // when told that the text ends.
  converted = converted &&
              iconv(handle_, nullptr, nullptr, &out, &out_left) != static_cast<std::size_t>(-1);
  // The reset runs even after a failure, so the next text does not begin in a shift state this one
  // left behind.
  Reset();
  return converted ? static_cast<long>(out - first) : -1;
}

}  // namespace codepage

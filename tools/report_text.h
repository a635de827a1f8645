// Small helpers for writing fixed-width report text: a column-placing line builder, number
// formats, a portable pseudo-random generator and a buffered output with a chosen line end.
#ifndef RPTLINK_TOOLS_REPORT_TEXT_H
#define RPTLINK_TOOLS_REPORT_TEXT_H

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace rptlink::tools {

// splitmix64: the same sequence on every platform and standard library. Draw at most once per
// expression: the order in which the operands of one expression are evaluated is unspecified.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next()
    {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // A value in [0, n); n > 0.
    std::uint32_t below(std::uint32_t n) { return static_cast<std::uint32_t>(next() % n); }
    // A value in [low, high].
    long long between(long long low, long long high)
    {
        return low + static_cast<long long>(next() % static_cast<std::uint64_t>(high - low + 1));
    }
    bool chance(std::uint32_t percent) { return below(100) < percent; }

private:
    std::uint64_t state_;
};

// One report line, built by placing texts at columns (counted from 0).
class Row {
public:
    Row &put(std::size_t column, std::string_view text)
    {
        if (text_.size() < column + text.size())
            text_.resize(column + text.size(), ' ');
        text_.replace(column, text.size(), text);
        return *this;
    }
    // Places text so that its last character stands in column end - 1.
    Row &right(std::size_t end, std::string_view text)
    {
        return put(end >= text.size() ? end - text.size() : 0, text);
    }
    // The line without trailing blanks.
    std::string str() const
    {
        std::size_t last = text_.find_last_not_of(' ');
        return last == std::string::npos ? std::string() : text_.substr(0, last + 1);
    }

private:
    std::string text_;
};

// 1234567 -> "1,234,567".
inline std::string grouped(long long value)
{
    std::string digits = std::to_string(value < 0 ? -value : value);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return value < 0 ? "-" + out : out;
}

// A fixed-point value given in units of 10^-decimals: fixed(1234, 2) -> "12.34".
inline std::string fixed(long long value, int decimals)
{
    long long scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    std::string whole = std::to_string(value / scale);
    if (decimals == 0)
        return whole;
    std::string fraction = std::to_string(value % scale);
    return whole + "." + std::string(static_cast<std::size_t>(decimals) - fraction.size(), '0') + fraction;
}

// At least three digits, with leading zeros: 7 -> "007", 1234 -> "1234".
inline std::string three_digits(unsigned value)
{
    std::string digits = std::to_string(value);
    return digits.size() < 3 ? std::string(3 - digits.size(), '0') + digits : digits;
}

// Lines written through a large buffer, each followed by the chosen line end.
class Output {
public:
    Output(std::FILE *file, bool crlf) : file_(file), line_end_(crlf ? "\r\n" : "\n") {}
    Output(const Output &) = delete;
    Output &operator=(const Output &) = delete;
    ~Output() { flush(); }

    void line(std::string_view text)
    {
        buffer_.append(text);
        buffer_.append(line_end_);
        if (buffer_.size() >= (1u << 20))
            flush();
    }
    void flush()
    {
        if (!buffer_.empty() && std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size())
            failed_ = true;
        buffer_.clear();
    }
    bool failed() const { return failed_; }

private:
    std::FILE *file_;
    std::string_view line_end_;
    std::string buffer_;
    bool failed_ = false;
};

}  // namespace rptlink::tools

#endif

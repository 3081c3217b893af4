// Fuzz target: the readers of typed and passed text, each against a reference written from its
// promise: the decimal counts of `--skip` (README: decimal, leading zeros allowed, anything else
// refused), the skip count's field of the main window, the pack path taken from a Windows command
// line, and the output folder of `-o` (README: one trailing `/` dropped; on Windows `\` too).
// The input is read both as bytes and as UTF-16 (little-endian pairs).
#include "cli/ExtractCommand.h"
#include "platform/DecimalText.h"
#include "ui/command/CommandLineText.h"
#include "ui/command/FieldText.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace {

void expect(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "breach: %s\n", what);
        std::abort();
    }
}

template <typename Char> bool isDigit(Char c) {
    return c >= Char('0') && c <= Char('9');
}

/// Digits as a number, the largest 64-bit one where they go beyond it.
template <typename Char> std::uint64_t referenceDigits(std::basic_string_view<Char> digits) {
    const std::u16string largest = u"18446744073709551615";
    std::u16string significant;
    for (const Char c : digits)
        if (!significant.empty() || c != Char('0'))
            significant.push_back(static_cast<char16_t>(c));
    if (significant.size() > largest.size() ||
        (significant.size() == largest.size() && significant > largest))
        return std::numeric_limits<std::uint64_t>::max();
    std::uint64_t value = 0;
    for (const char16_t c : significant)
        value = value * 10 + static_cast<std::uint64_t>(c - u'0');
    return value;
}

template <typename Char>
std::optional<std::uint64_t> referenceDecimal(std::basic_string_view<Char> text) {
    if (text.empty())
        return std::nullopt;
    for (const Char c : text)
        if (!isDigit(c))
            return std::nullopt;
    return referenceDigits(text);
}

/// The skip count's field: spaces around, a sign, digits with a fraction after a point, rounded
/// half to even, within a 16-bit signed number.
std::optional<std::int16_t> referenceSkipField(std::u16string_view text) {
    while (!text.empty() && text.front() == u' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == u' ')
        text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == u'+' || text.front() == u'-')) {
        negative = text.front() == u'-';
        text.remove_prefix(1);
    }
    std::u16string whole;
    std::u16string fraction;
    bool point = false;
    for (const char16_t c : text) {
        if (c == u'.' && !point)
            point = true;
        else if (isDigit(c))
            (point ? fraction : whole).push_back(c);
        else
            return std::nullopt;
    }
    if (whole.empty() && fraction.empty())
        return std::nullopt;
    std::int64_t magnitude = static_cast<std::int64_t>(
        std::min<std::uint64_t>(referenceDigits<char16_t>(whole), 100000));
    while (!fraction.empty() && fraction.back() == u'0')
        fraction.pop_back();
    if (!fraction.empty() && (fraction > u"5" || (fraction == u"5" && magnitude % 2 != 0)))
        ++magnitude;
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value < -32768 || value > 32767)
        return std::nullopt;
    return static_cast<std::int16_t>(value);
}

/// A Windows command line without its program's name (quoted as a whole, or up to the first
/// blank) and the blanks after it.
std::u16string referenceArgumentText(std::u16string_view line) {
    bool quoted = false;
    std::size_t at = 0;
    for (; at < line.size(); ++at) {
        const char16_t c = line[at];
        if (at == 0 && c == u'"')
            quoted = true;
        else if (quoted && c == u'"')
            quoted = false;
        else if (!quoted && (c == u' ' || c == u'\t'))
            break;
    }
    while (at < line.size() && (line[at] == u' ' || line[at] == u'\t'))
        ++at;
    return std::u16string(line.substr(at));
}

std::string referenceOutputFolder(std::string text) {
#ifdef _WIN32
    if (!text.empty() && (text.back() == '/' || text.back() == '\\'))
#else
    if (!text.empty() && text.back() == '/')
#endif
        text.pop_back();
    return text;
}

void checkText(std::u16string_view text) {
    expect(echorift::decimalValue(text) == referenceDecimal(text), "UTF-16 decimal misread");
    expect(echorift::skipCountFromText(text) == referenceSkipField(text), "skip field misread");
    const std::u16string argument = echorift::argumentTextOfCommandLine(text);
    expect(argument == referenceArgumentText(text), "command line split otherwise");
    expect(text.ends_with(argument), "argument text is not the line's end");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    expect(echorift::decimalValue(std::string_view(bytes)) ==
               referenceDecimal(std::string_view(bytes)),
           "decimal misread");
    expect(echorift::outputFolderFromArgument(bytes) == referenceOutputFolder(bytes),
           "output folder taken otherwise");

    std::u16string widened(bytes.begin(), bytes.end());
    for (char16_t& c : widened)
        c = static_cast<unsigned char>(c);
    checkText(widened);
    std::u16string pairs;
    for (std::size_t i = 0; i + 1 < size; i += 2)
        pairs.push_back(static_cast<char16_t>(data[i] | data[i + 1] << 8));
    checkText(pairs);
    return 0;
}

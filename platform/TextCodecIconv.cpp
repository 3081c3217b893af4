#include "platform/TextCodec.h"

#include <cstring>

#include <iconv.h>

namespace echorift {
namespace {

constexpr std::string_view replacementCharacter = "\xEF\xBF\xBD";

class Cp932Converter {
public:
    Cp932Converter(const char* to = "UTF-8", const char* from = "CP932")
        : m_handle(iconv_open(to, from)) {}
    ~Cp932Converter() {
        if (valid())
            iconv_close(m_handle);
    }
    Cp932Converter(const Cp932Converter&) = delete;
    Cp932Converter& operator=(const Cp932Converter&) = delete;

    bool valid() const { return m_handle != reinterpret_cast<iconv_t>(-1); }
    iconv_t handle() const { return m_handle; }

private:
    iconv_t m_handle;
};

} // namespace

DecodedText decodeCp932(std::string_view bytes) {
    DecodedText result;
    Cp932Converter converter;
    // Every CP932 byte, and every replacement for one, fits in three UTF-8 bytes.
    std::string text(bytes.size() * 3, '\0');
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    char* out = text.data();
    std::size_t outLeft = text.size();
    while (inLeft > 0) {
        if (converter.valid() &&
            iconv(converter.handle(), &in, &inLeft, &out, &outLeft) != static_cast<std::size_t>(-1))
            break;
        if (converter.valid())
            iconv(converter.handle(), nullptr, nullptr, nullptr, nullptr);
        // A byte that starts no valid character costs one replacement character.
        std::memcpy(out, replacementCharacter.data(), replacementCharacter.size());
        out += replacementCharacter.size();
        outLeft -= replacementCharacter.size();
        ++in;
        --inLeft;
        result.valid = false;
    }
    text.resize(static_cast<std::size_t>(out - text.data()));
    result.utf8 = std::move(text);
    return result;
}

std::optional<std::string> encodeCp932(std::string_view utf8) {
    Cp932Converter converter("CP932", "UTF-8");
    if (!converter.valid())
        return std::nullopt;
    // Every character takes at most two CP932 bytes and at least one UTF-8 byte.
    std::string bytes(utf8.size() * 2, '\0');
    char* in = const_cast<char*>(utf8.data());
    std::size_t inLeft = utf8.size();
    char* out = bytes.data();
    std::size_t outLeft = bytes.size();
    if (iconv(converter.handle(), &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1))
        return std::nullopt;
    bytes.resize(static_cast<std::size_t>(out - bytes.data()));
    // A character iconv writes only as a near one would not decode back to itself.
    if (decodeCp932(bytes).utf8 != utf8)
        return std::nullopt;
    return bytes;
}

} // namespace echorift

#include "extract/RunMessages.h"

#include <exception>
#include <new>

namespace echorift {

std::string currentExceptionMessage() {
    try {
        throw;
    } catch (const std::bad_alloc&) {
        return OutOfMemoryMessage;
    } catch (const std::exception& error) {
        return std::string(UnexpectedErrorMessage) + error.what();
    } catch (...) {
        return std::string(UnexpectedErrorMessage) + "?";
    }
}

} // namespace echorift

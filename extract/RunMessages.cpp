#include "extract/RunMessages.h"

#include <exception>
#include <new>

namespace echorift {

// Turns pack damage and the exception being handled into messages for the user.
std::string packDamageText(const PackDamage& damage) {
    const std::string index = std::to_string(damage.index);
    switch (damage.kind) {
    case PackDamage::Kind::None:
        break;
    case PackDamage::Kind::NoEntryCount:
        return "項目数を読めません（パックが途中で切れています）";
    case PackDamage::Kind::RecordOutside:
        return index + " 番目の項目の目録がパックの外にあります（目録が途中で切れています）";
    case PackDamage::Kind::EntryOutside:
        return index + " 番目の項目がパックの外にあります（パックが途中で切れています）";
    }
    // `None` gives empty text, which means no damage to show.
    return {};
}

std::string currentExceptionMessage() {
    try {
        // Rethrows the exception in hand so the catches below can sort it by type; `bad_alloc`
        // must come before `std::exception`, which it derives from.
        throw;
    } catch (const std::bad_alloc&) {
        return OutOfMemoryMessage;
    } catch (const std::exception& error) {
        return std::string(UnexpectedErrorMessage) + error.what();
    } catch (...) {
        // An exception not derived from `std::exception` has no text, so "?" stands in its place.
        return std::string(UnexpectedErrorMessage) + "?";
    }
}

} // namespace echorift

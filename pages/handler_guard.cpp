/*
 * Rethrows the exception being handled so that typed catch clauses can sort it into silence, a
 * message or an empty text.
 */
#include "pages/handler_guard.h"

#include "platform/exception.h"

#include <exception>

namespace page_rules {

std::optional<std::string> messageOfCurrentException()
{
    try {
        // With no exception being handled, this bare throw would end in std::terminate.
        throw;
    } catch (const platform::EAbort&) {
        return std::nullopt;
    } catch (const platform::Exception& error) {
        return error.message();
    } catch (const std::exception& error) {
        return std::string(error.what());
    } catch (...) {
        return std::string();
    }
}

} // namespace page_rules

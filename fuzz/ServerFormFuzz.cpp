// A posted form body as the server decodes it, then the checks every page applies to its fields.
#include "fuzz/FuzzCommon.h"
#include "server/Form.h"
#include "server/Protocol.h"

#include <climits>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string body = zarn_fuzz::AsText(data, size);
    const auto fields = server::ParseUrlEncoded(body);
    const server::Form form(fields);
    for (const auto& [name, value] : fields) {
        zarn_fuzz::Check(form.Has(name), "a posted field is in the form");
        const auto text = form.Text(name, 64);
        if (text) zarn_fuzz::Check(server::IsCleanText(*text) && !text->empty() && text->size() <= 64,
                                   "an accepted text is clean and within its length");
        (void)form.Int(name);
    }
    // The fields the pages read, with their own limits.
    for (const std::string_view name : {server::emailField, server::nickField, server::passwdField,
                                        server::birthDateField, server::actionField, server::hashField,
                                        std::string_view("reset")})
        (void)form.Text(name, server::maxPasswordBytes);
    for (const std::string_view name : {server::userIdField, server::mapIdField, server::valueField, server::getField})
        (void)form.Int(name);
    (void)server::IsCleanText(body);
    return 0;
}

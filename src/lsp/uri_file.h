// file: URIs as editors send them, to paths and back: percent escapes decoded
// (a malformed one kept as written), a Windows drive ("file:///C:/x") without
// the slash before it. Any other scheme is no file: the server then works on
// the open text alone.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace scenario {

std::optional<std::string> percorso_da_uri(std::string_view uri);

// The URI of a file beside the one `uri` names: same directory, this name.
std::string uri_accanto(std::string_view uri, std::string_view nome);

// The last segment of the URI's path, decoded.
std::string nome_da_uri(std::string_view uri);

}  // namespace scenario

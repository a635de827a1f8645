// The man page and the shell completions, made from the option definitions of the running
// program (rptlink --generate man|bash|zsh), so that they list exactly what it takes.
#ifndef RPTLINK_CLI_DOCS_H
#define RPTLINK_CLI_DOCS_H

#include <CLI/CLI.hpp>

#include <string>

namespace rptlink::cli {

std::string generated_text(CLI::App &app, const std::string &which);

}  // namespace rptlink::cli

#endif

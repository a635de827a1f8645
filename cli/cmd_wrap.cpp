// rptlink wrap TEXT -o PAGE: a text wrapped into a minimal HTML page.
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>

#include "command.h"
#include "files.h"
#include "host.h"
#include "rptlink/rptlink.h"
#include "voice.h"
#include "system.h"

namespace rptlink::cli {

namespace {

// Returns the whole input as bytes. An empty input gives an empty string: inserting an empty
// stream buffer sets the fail bit of the string stream, but str() still works.
std::string read_text(const std::string &path)
{
    std::ostringstream text;
    if (path == "-") {
        text << std::cin.rdbuf();
        return text.str();
    }
    // Binary mode keeps line ends as they are in the file, so an offset into the string is also an
    // offset into the file.
    std::ifstream in(to_path(path), std::ios::binary);
    if (!in)
        throw failure(exit_code::no_input, "cannot open the text " + in_quotes(path) + ": " + system_reason(errno));
    text << in.rdbuf();
    return text.str();
}

class wrap_command : public command {
public:
    const char *name() const override { return "wrap"; }
    const char *summary() const override { return "Wrap a text into a minimal HTML page"; }
    void declare(CLI::App &app) override
    {
        app.add_option("TEXT", text_, "The text to wrap ('-': standard input)")->required();
        add_output_option(app, page_, "The page to write");
    }
    int run() override
    {
        require_input_file(text_, "text");
        // Done before anything is written, since a page with the same name as the text would
        // replace its own source.
        refuse_output_over_inputs(page_, {text_});
        const std::string text = read_text(text_);
        // The library takes the text up to its first NUL byte; the rest would be lost.
        if (const std::size_t nul = text.find('\0'); nul != std::string::npos)
            throw failure(exit_code::failed, "cannot wrap " + in_quotes(text_) + ": it holds a NUL byte at offset " +
                                                 std::to_string(nul) + ", and a page is made of text without one");
        // The library writes to the staged path, and the page is put in place by finish(). A
        // failed write throws before that call, so the steps must stay in this order.
        staged_document staged(page_);
        if (!ruv_extract_create_htm_file(text.c_str(), staged.path().c_str()))
            throw failure(exit_code::failed, with_library_messages("cannot write the page " + in_quotes(page_)));
        staged.finish();
        return exit_code::done;
    }

private:
    std::string text_, page_;
};

}  // namespace

std::unique_ptr<command> make_wrap_command() { return std::make_unique<wrap_command>(); }

}  // namespace rptlink::cli

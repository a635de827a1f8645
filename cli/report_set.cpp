#include "report_set.h"

#include <cctype>
#include <cstdio>

#include "system.h"

namespace rptlink::cli {

namespace {

std::string html(std::string_view text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string json(std::string_view text)
{
    std::string out = "\"";
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (byte < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// A link target in the index: the path with the characters that a URL cannot hold as they are
// percent-encoded.
std::string href(std::string_view path)
{
    std::string out;
    for (char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || std::string_view("/._-~").find(c) != std::string_view::npos) {
            out += c;
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
            out += escaped;
        }
    }
    return out;
}

constexpr std::string_view page_head = R"(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>Converted reports</title>
<style>
body { margin: 0; font-family: system-ui, "Segoe UI", Helvetica, Arial, sans-serif; color: #1c2630; background: #f3f5f7; }
header { padding: 1rem 1.5rem; background: #24425f; color: #fff; }
header h1 { margin: 0; font-size: 1.35rem; font-weight: 600; }
main { display: flex; gap: 1rem; padding: 1rem 1.5rem; align-items: flex-start; }
#reports { flex: 0 0 34rem; max-height: calc(100vh - 6rem); overflow-y: auto; }
#viewer { flex: 1; position: sticky; top: 1rem; }
#viewer nav { display: flex; gap: 1rem; margin-bottom: .4rem; }
#viewer iframe { width: 100%; height: calc(100vh - 8rem); border: 1px solid #d2d9e0; background: #fff; }
section { margin: 0 0 1.4rem; padding: .8rem 1rem; background: #fff; border: 1px solid #d2d9e0; border-radius: 4px; }
h2 { margin: 0 0 .3rem; font-size: 1.05rem; color: #24425f; }
.failed h2 { color: #a02020; }
.why { color: #a02020; }
table { border-collapse: collapse; font-size: .85rem; width: 100%; }
th, td { text-align: left; padding: .15rem .5rem; border-bottom: 1px solid #e4e8ec; }
a { color: #24425f; }
</style>
</head>
<body>
<header><h1>Converted reports</h1></header>
<main>
<div id="reports">
)";

// The viewer shows a page of the lists in its frame; previous and next follow the order of the
// pages in the index.
constexpr std::string_view page_tail = R"(</div>
<div id="viewer">
<nav><a id="previous" href="#" target="view">&larr; previous page</a><span id="showing"></span><a id="next" href="#" target="view">next page &rarr;</a></nav>
<iframe name="view" title="The page chosen in the index"></iframe>
</div>
</main>
<script>
(function () {
  var links = Array.prototype.slice.call(document.querySelectorAll('a.page'));
  var frame = document.querySelector('iframe[name=view]');
  var previous = document.getElementById('previous'), next = document.getElementById('next');
  var showing = document.getElementById('showing');
  function show(i) {
    if (i < 0 || i >= links.length) return;
    frame.src = links[i].getAttribute('href');
    showing.textContent = links[i].getAttribute('data-title');
    previous.style.visibility = i > 0 ? 'visible' : 'hidden';
    next.style.visibility = i + 1 < links.length ? 'visible' : 'hidden';
    previous.onclick = function (e) { e.preventDefault(); show(i - 1); };
    next.onclick = function (e) { e.preventDefault(); show(i + 1); };
    links[i].scrollIntoView({block: 'nearest'});
  }
  links.forEach(function (link, i) {
    link.addEventListener('click', function (e) { e.preventDefault(); show(i); });
  });
  if (links.length) show(0); else { previous.style.visibility = next.style.visibility = 'hidden'; }
})();
</script>
</body>
</html>
)";

}  // namespace

std::string index_page(const std::vector<converted_report> &reports)
{
    std::string page(page_head);
    for (const converted_report &r : reports) {
        page += r.result == "done" ? "<section>\n" : "<section class=\"failed\">\n";
        page += "<h2>" + html(r.report) + "</h2>\n<p>" + html(r.kind);
        if (r.result != "done")
            page += ": " + html(r.result) + "</p>\n<p class=\"why\">" + html(r.message);
        page += "</p>\n";
        for (const std::string &document : r.documents)
            page += "<p>Document: <a href=\"" + href(document) + "\">" + html(document) + "</a></p>\n";
        if (!r.pages.empty()) {
            page += "<p>" + std::to_string(r.items) + " items, " + std::to_string(r.pages.size()) +
                    " pages</p>\n<table>\n<tr><th>Item</th><th>Name</th><th>Page</th></tr>\n";
            for (const converted_page &p : r.pages)
                page += "<tr><td>" + html(p.number) + "</td><td>" + html(p.name) + "</td><td><a class=\"page\" href=\"" +
                        href(p.file) + "\" target=\"view\" data-title=\"" + html(r.report + ": item " + p.number) +
                        "\">" + html(p.kind) + "</a></td></tr>\n";
            page += "</table>\n";
        }
        page += "</section>\n";
    }
    page += page_tail;
    return page;
}

std::string json_lines(const std::vector<converted_report> &reports, const std::string &output_folder)
{
    std::string lines;
    for (const converted_report &r : reports) {
        const auto in_output = [&](const std::string &name) { return shown_path(join_path(output_folder, name)); };
        lines += "{\"report\":" + json(r.report) + ",\"kind\":" + json(r.kind) + ",\"result\":" + json(r.result) +
                 ",\"message\":" + json(r.message) + ",\"folder\":" + json(r.folder.empty() ? "" : in_output(r.folder)) +
                 ",\"documents\":[";
        for (std::size_t i = 0; i < r.documents.size(); ++i)
            lines += (i ? "," : "") + json(in_output(r.documents[i]));
        lines += "],\"items\":" + std::to_string(r.items) + ",\"pages\":" + std::to_string(r.pages.size()) +
                 ",\"index\":" + json(in_output("index.html")) + "}\n";
    }
    return lines;
}

}  // namespace rptlink::cli

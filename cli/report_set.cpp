/*
 * Turns a list of converted reports into two texts: an HTML index page with a search and a viewer,
 * and one JSON object a line. Both are built as strings in memory and returned; nothing here opens
 * or writes a file. index_page joins a fixed head, a section for each report in the order given
 * and a fixed tail, and its script later reads the pages back out of that markup. File names in
 * the reports are relative to the output folder: the index links to them as they are, while
 * json_lines joins them to the folder. Text is escaped where it is inserted, by html, json or
 * href.
 */
#include "report_set.h"

#include <cctype>
#include <cstdio>

#include "system.h"

namespace rptlink::cli {

namespace {

// Escapes text for element content and for attribute values in double quotes. A single quote
// passes unchanged, so a value must not be put between single quotes. Call it once for each piece
// of plain text: run over its own output, "&lt;" would become "&amp;lt;" and the reader would see
// the entity.
std::string html(std::string_view text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        // Needed for attributes such as data-report, where a quote in a report's path would
        // otherwise end the value early.
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// Returns the text as a whole JSON string with its quotes, so callers add none. Bytes from 0x80 up
// are copied unchanged, which makes the output valid UTF-8 only when the input is.
std::string json(std::string_view text)
{
    std::string out = "\"";
    for (char c : text) {
        // Where char is signed, a byte such as 0xC3 is -61 and would pass the test for less than
        // 0x20 below, giving an escape with eight hex digits. The cast keeps it at 195, so it is
        // copied as it is.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            // A raw line end is not allowed in a JSON string, and it would also break the rule of
            // json_lines that each report takes exactly one line.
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
    // The result holds only letters, digits, the five marks let through below and percent escapes,
    // so it can go into a double-quoted attribute without html.
    std::string out;
    for (char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        // The slash is kept so that folders still separate. A '#' or '?' would start a fragment or
        // query, a '%' would be read as an escape and a ':' could make the start of the path look
        // like a scheme, so these are encoded.
        if (std::isalnum(byte) || std::string_view("/._-~").find(c) != std::string_view::npos) {
            out += c;
        } else {
            char escaped[4];
            // Works byte by byte, so a character of several UTF-8 bytes gives several escapes:
            // "é", the bytes C3 A9, becomes %C3%A9, and a space becomes %20. The buffer of four
            // holds the percent sign, two digits and the terminating zero.
            std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
            out += escaped;
        }
    }
    return out;
}

// The index's style and script, each allowed by its SHA-256 hash in the page's
// Content-Security-Policy (and nothing else runs or loads: no network). After a change to
// either, `node tools/browser/csp-hashes.mjs INDEX.html` writes the new hashes into that page,
// to be copied here (the browser test of the index fails while they differ).
constexpr std::string_view index_style = R"(
body { margin: 0; font-family: system-ui, "Segoe UI", Helvetica, Arial, sans-serif; color: #1c2630; background: #f3f5f7; }
header { display: flex; flex-wrap: wrap; align-items: center; gap: .5rem 1.5rem; padding: .8rem 1.5rem; background: #24425f; color: #fff; }
header h1 { margin: 0; font-size: 1.35rem; font-weight: 600; }
.find { display: flex; flex-wrap: wrap; align-items: center; gap: .3rem .6rem; font-size: .9rem; }
.find[hidden] { display: none; }
.find input { width: 22rem; max-width: 100%; min-height: 2.25rem; box-sizing: border-box; padding: .3rem .5rem; border: 1px solid #fff; border-radius: 4px; font: inherit; color: #1c2630; background: #fff; }
.find span { min-width: 12rem; font-size: .85rem; }
main { display: flex; gap: 1rem; padding: 1rem 1.5rem; align-items: flex-start; }
#reports { flex: 0 1 36rem; min-width: 0; max-height: calc(100vh - 7rem); overflow-y: auto; }
#viewer { flex: 1 1 24rem; min-width: 0; position: sticky; top: 1rem; }
#viewer nav { display: flex; flex-wrap: wrap; gap: .3rem 1rem; margin-bottom: .4rem; }
#viewer nav[hidden], [hidden] { display: none; }
#viewer iframe { display: block; box-sizing: border-box; width: 100%; height: calc(100vh - 8rem); border: 1px solid #d2d9e0; background: #fff; }
section { margin: 0 0 1.4rem; padding: .8rem 1rem; background: #fff; border: 1px solid #d2d9e0; border-radius: 4px; }
h2 { margin: 0 0 .3rem; font-size: 1.05rem; color: #24425f; overflow-wrap: anywhere; }
p { overflow-wrap: anywhere; }
.failed h2 { color: #a02020; }
.why { color: #a02020; }
.rows { content-visibility: auto; contain-intrinsic-size: auto 2800px; }
table { border-collapse: collapse; table-layout: fixed; font-size: .85rem; width: 100%; }
th, td { text-align: left; vertical-align: top; padding: .15rem .5rem; border-bottom: 1px solid #e4e8ec; overflow-wrap: anywhere; }
th:nth-child(1) { width: 16%; }
th:nth-child(3) { width: 34%; }
.more thead, .hidden { position: absolute; width: 1px; height: 1px; overflow: hidden; clip-path: inset(50%); white-space: nowrap; }
#results th:nth-child(2) { width: 30%; }
#results th:nth-child(3) { width: 26%; }
#results { margin: 0 0 1.4rem; padding: .8rem 1rem; background: #fff; border: 1px solid #d2d9e0; border-radius: 4px; }
#results button { margin-top: .6rem; min-height: 2.25rem; font: inherit; }
a { color: #24425f; }
td a { display: inline-block; min-height: 1.5rem; line-height: 1.5rem; }
a:focus-visible, input:focus-visible, button:focus-visible { outline: 3px solid #f0b400; outline-offset: 1px; }
.chosen { background: #fff3c4; }
@media (max-width: 50rem) {
  header { padding: .7rem .8rem; }
  .find input { width: 100%; }
  main { display: block; padding: .6rem; }
  #reports { max-height: none; overflow: visible; }
  #viewer { position: static; }
  #viewer iframe { height: 80vh; }
  section, #results { padding: .6rem; }
  th, td { padding: .15rem .3rem; }
}
)";

// Depends on the markup written below: the ids, the frame's name, data-report and the order of a
// row's cells must change together with it. Pages are numbered in document order. show takes a
// position in a list of such numbers, or the page number itself when the list is null: with found
// = [7, 3], show(found, 1) opens page 3. A click or a search first calls readAll, since idle
// reading may not have ended. Typing only sets a timer, so one search can serve several input
// events; Enter and the down arrow run a waiting search at once.
constexpr std::string_view index_script = R"(
(function () {
  'use strict';
  var list = document.getElementById('reports');
  var sections = document.getElementById('sections');
  var results = document.getElementById('results');
  var frame = document.querySelector('iframe[name=view]');
  var pager = document.getElementById('pager');
  var previous = document.getElementById('previous'), next = document.getElementById('next');
  var showing = document.getElementById('showing');
  var box = document.querySelector('.find'), input = document.getElementById('find');
  var status = document.getElementById('find-status');
  var narrow = window.matchMedia('(max-width: 50rem)');
  box.hidden = false;
  pager.hidden = false;

  // The pages of the index, read from its tables once, in idle time after the page is shown or
  // all at once when they are needed first: for each, its item number, name, kind, report, link,
  // row and the lower-case text a search looks in.
  var pages = { number: [], name: [], kind: [], report: [], href: [], row: [], text: [] };
  var byHref = new Map();
  var queue = Array.prototype.slice.call(sections.querySelectorAll('section[data-report]'));
  var pending = null, done = 0;
  function readSome(until) {
    while (queue.length && until()) {
      if (!pending) pending = { report: queue[0].getAttribute('data-report'), rows: queue[0].querySelectorAll('tbody tr'), at: 0 };
      var rows = pending.rows, report = pending.report;
      for (var stop = Math.min(rows.length, pending.at + 2000); pending.at < stop; pending.at++) {
        var tr = rows[pending.at], cells = tr.cells, link = cells[2].firstElementChild;
        var number = cells[0].textContent, name = cells[1].textContent, kind = link.textContent, href = link.getAttribute('href');
        byHref.set(href, pages.href.length);
        pages.number.push(number); pages.name.push(name); pages.kind.push(kind); pages.report.push(report);
        pages.href.push(href); pages.row.push(tr);
        pages.text.push((number + ' ' + name + ' ' + kind + ' ' + report).toLowerCase());
      }
      if (pending.at >= rows.length) { queue.shift(); pending = null; }
    }
    done = !queue.length;
  }
  function readAll() { if (!done) readSome(function () { return true; }); }
  function readWhenIdle() {
    if (done) return;
    var idle = window.requestIdleCallback || function (run) { return setTimeout(function () { run({ timeRemaining: function () { return 8; } }); }, 50); };
    idle(function (deadline) { readSome(function () { return deadline.timeRemaining() > 2; }); readWhenIdle(); });
  }
  readWhenIdle();

  // The viewer: a page of the list shown (all pages, or those found), previous and next in it.
  var order = null, at = -1, chosen = null;
  function show(sequence, k, from) {
    var i = sequence ? sequence[k] : k;
    if (i === undefined || i < 0 || i >= pages.href.length) return;
    order = sequence; at = k;
    frame.src = pages.href[i];
    showing.textContent = pages.report[i] + ': item ' + pages.number[i] + ' (' + pages.kind[i] + ')';
    var last = sequence ? sequence.length : pages.href.length;
    previous.hidden = k <= 0;
    next.hidden = k + 1 >= last;
    if (chosen) chosen.classList.remove('chosen');
    chosen = from || (sequence ? null : pages.row[i]);
    if (chosen) {
      chosen.classList.add('chosen');
      if (!narrow.matches) chosen.scrollIntoView({ block: 'nearest' });
    }
  }
  previous.addEventListener('click', function (event) { event.preventDefault(); show(order, at - 1); });
  next.addEventListener('click', function (event) { event.preventDefault(); show(order, at + 1); });
  list.addEventListener('click', function (event) {
    var link = event.target.closest && event.target.closest('a[target=view]');
    if (!link) return;
    event.preventDefault();
    readAll();
    if (link.hasAttribute('data-found')) show(found, Number(link.getAttribute('data-found')), link.closest('tr'));
    else show(null, byHref.get(link.getAttribute('href')), link.closest('tr'));
    if (narrow.matches) document.getElementById('viewer').scrollIntoView();
  });
  var first = sections.querySelector('a[target=view]');
  previous.hidden = true;
  next.hidden = !first;
  if (first) {
    showing.textContent = first.closest('section').getAttribute('data-report') + ': item ' +
      first.closest('tr').cells[0].textContent + ' (' + first.textContent + ')';
    order = null; at = 0;
  }

  // The search: every word typed is in the page's number, name, kind or report; an item whose
  // number is a word typed comes first. The pages found are shown a few hundred at a time.
  var found = [], shownCount = 0, timer = 0;
  var table = results.querySelector('tbody'), more = results.querySelector('button'), count = results.querySelector('p');
  function cell(tr, text) { var td = document.createElement('td'); td.textContent = text; tr.appendChild(td); return td; }
  function showMore() {
    var fragment = document.createDocumentFragment();
    for (var stop = Math.min(found.length, shownCount + 200); shownCount < stop; shownCount++) {
      var i = found[shownCount], tr = document.createElement('tr');
      cell(tr, pages.number[i]);
      cell(tr, pages.name[i]);
      var link = document.createElement('a');
      link.href = pages.href[i];
      link.target = 'view';
      link.setAttribute('data-found', shownCount);
      link.textContent = pages.kind[i];
      cell(tr, '').appendChild(link);
      // the report's last two path parts, a line break allowed after the slash; all of it when
      // pointed at
      var where = cell(tr, '');
      where.title = pages.report[i];
      pages.report[i].split(/[\\/]/).slice(-2).forEach(function (part, k) {
        if (k) {
          where.appendChild(document.createTextNode('/'));
          where.appendChild(document.createElement('wbr'));
        }
        where.appendChild(document.createTextNode(part));
      });
      fragment.appendChild(tr);
    }
    table.appendChild(fragment);
    more.hidden = shownCount >= found.length;
    more.textContent = 'Show ' + Math.min(200, found.length - shownCount) + ' more of ' + (found.length - shownCount);
  }
  function search() {
    timer = 0;
    var words = input.value.toLowerCase().split(/\s+/).filter(Boolean);
    table.textContent = '';
    shownCount = 0;
    if (!words.length) {
      found = [];
      results.hidden = true;
      sections.hidden = false;
      status.textContent = '';
      return;
    }
    readAll();
    var exact = [], others = [], text = pages.text, numbers = pages.number;
    for (var i = 0; i < text.length; i++) {
      var line = text[i], all = true;
      for (var w = 0; w < words.length && all; w++) all = line.indexOf(words[w]) >= 0;
      if (all) (words.indexOf(numbers[i]) >= 0 ? exact : others).push(i);
    }
    found = exact.concat(others);
    status.textContent = found.length === 1 ? '1 page found' : found.length + ' pages found';
    count.textContent = status.textContent + ' of ' + text.length + ' for \u201c' + input.value.trim() + '\u201d';
    sections.hidden = true;
    results.hidden = false;
    showMore();
  }
  input.addEventListener('input', function () { if (!timer) timer = setTimeout(search, 0); });
  more.addEventListener('click', function () {
    var from = shownCount;
    showMore();
    var link = table.rows[from] && table.rows[from].querySelector('a');
    if (link) link.focus();
  });
  function resultLinks() { return Array.prototype.slice.call(table.querySelectorAll('a')); }
  input.addEventListener('keydown', function (event) {
    if (event.key === 'Escape') {
      input.value = '';
      search();
    } else if (event.key === 'Enter' || event.key === 'ArrowDown') {
      if (timer) { clearTimeout(timer); search(); }
      var links = resultLinks();
      if (!links.length) return;
      event.preventDefault();
      if (event.key === 'Enter') links[0].click();
      else links[0].focus();
    }
  });
  results.addEventListener('keydown', function (event) {
    var links = resultLinks(), k = links.indexOf(document.activeElement);
    if (k < 0) return;
    if (event.key === 'ArrowDown' && k + 1 < links.length) { event.preventDefault(); links[k + 1].focus(); }
    else if (event.key === 'ArrowUp') { event.preventDefault(); (k > 0 ? links[k - 1] : input).focus(); }
    else if (event.key === 'Escape') { event.preventDefault(); input.focus(); }
  });
  document.addEventListener('keydown', function (event) {
    if (event.key !== '/' || event.ctrlKey || event.metaKey || event.altKey) return;
    var target = event.target;
    if (target && (target.isContentEditable || /^(INPUT|TEXTAREA|SELECT)$/.test(target.nodeName))) return;
    event.preventDefault();
    input.focus();
    input.select();
  });
})();
)";

// The browser hashes the exact text between the tags, including the line end right after the
// literal's opening parenthesis, so even a change of blanks needs a new hash. With a hash that
// differs the browser ignores the style, and likewise the script, whose search box and pager then
// stay hidden.
constexpr std::string_view index_style_hash = "sha256-5PoRiq5WwWCcvDt7I8hn+H3hgKmBU8EY62gUFXXKt9c=";
constexpr std::string_view index_script_hash = "sha256-6b6YaGBiuUwSLLAVN3RkTHFhmVlK/6kPRnHhXAUAkjY=";

// The page up to the list of reports: the policy, the style, the header with the search box (shown
// by the script; without it, the page is a plain list whose links open in the viewer's frame).
std::string page_head()
{
    // Leaves main and the divs "reports" and "sections" open: index_page puts its sections there
    // and page_tail closes them. The policy stands before the style element because a policy in a
    // meta element does not govern what comes before it.
    std::string head = R"(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<meta name="description" content="The reports converted by rptlink: each report's kind, documents and item pages, a search over every page, and a viewer of the page chosen.">
<meta http-equiv="Content-Security-Policy" content="default-src 'none'; connect-src 'self'; style-src ')";
    // The single quotes around the hash are part of the policy's syntax and come from the literals
    // on both sides of it. As only these two hashes are allowed, a style attribute or an inline
    // event handler added to the markup would be blocked.
    head += index_style_hash;
    head += "'; script-src '";
    head += index_script_hash;
    // The frame may show pages from the index's own origin and from file URLs, so the viewer also
    // works when the index is opened from a disk.
    head += R"('; frame-src 'self' file:; base-uri 'none'; form-action 'none'">
<title>Converted reports</title>
<style>)";
    // Nothing may be added between the style tag and this text, not even a line end, or the hash
    // no longer matches. The text itself must not hold a closing style tag, which would end the
    // element early.
    head += index_style;
    head += R"(</style>
</head>
<body>
<header><h1>Converted reports</h1><div class="find" role="search" hidden><label for="find">Find a page</label><input id="find" type="search" autocomplete="off" placeholder="item number, name, kind of page or report" aria-describedby="find-status" aria-controls="results"><span id="find-status" role="status"></span></div></header>
<main>
<div id="reports">
<div id="results" hidden><p></p><table><thead><tr><th>Item</th><th>Name</th><th>Page</th><th>Report</th></tr></thead><tbody></tbody></table><button type="button" hidden></button></div>
<div id="sections">
)";
    return head;
}

// The viewer shows a page of the lists in its frame (the first one to begin with); previous and
// next follow the order of the pages in the index, or of those found.
std::string page_tail(const std::string &first_page)
{
    // The first two closing tags end "sections" and "reports", left open by page_head, so the
    // viewer becomes their neighbour inside main.
    std::string tail = R"(</div>
</div>
<div id="viewer">
<nav id="pager" hidden><a id="previous" href="#">&larr; previous page</a><span id="showing"></span><a id="next" href="#">next page &rarr;</a></nav>
<iframe name="view" title="The page chosen in the index")";
    // first_page goes in unescaped, so it must already have passed through href. It must also be
    // the first page in the index: the script starts with its position at page 0 and only fills in
    // the caption, without loading the frame. When no report has pages, the frame gets no source
    // and stays blank.
    if (!first_page.empty())
        tail += " src=\"" + first_page + "\"";
    tail += R"(></iframe>
</div>
</main>
<script>)";
    // Placed at the end of the body because the script looks up its elements as soon as it runs.
    // As with the style, no character may come between the tags and the hashed text, and the text
    // must not hold a closing script tag.
    tail += index_script;
    tail += R"(</script>
</body>
</html>
)";
    return tail;
}

// The pages of a report in tables of a few hundred rows each, which the browser lays out only
// when they come into view: the first with its header, the others with theirs for screen
// readers only, so that the columns line up as one table.
void add_page_rows(std::string &page, const converted_report &r)
{
    // 250 pages give three tables, of 100, 100 and 50 rows. The style reserves 2800 pixels for a
    // table not yet laid out, 28 for each row of a full one, so a change here makes that estimate,
    // and with it the scroll bar, less exact.
    constexpr std::size_t rows_per_table = 100;
    for (std::size_t at = 0; at < r.pages.size(); at += rows_per_table) {
        page += at == 0 ? "<div class=\"rows\"><table>" : "<div class=\"rows\"><table class=\"more\">";
        page += "<thead><tr><th>Item</th><th>Name</th><th>Page</th></tr></thead><tbody>\n";
        // Both bounds are needed: the second ends a full table, the first the last one, which may
        // be shorter. A report without pages writes no table at all.
        for (std::size_t i = at; i < r.pages.size() && i < at + rows_per_table; ++i) {
            const converted_page &p = r.pages[i];
            // The script reads number and name from the first two cells and takes the first
            // element of the third as the link. It finds the page of a clicked link by the href
            // text exactly as written here, so two rows with the same file would both lead to the
            // later one. The target names the viewer's frame, which makes the link work without
            // the script too.
            page += "<tr><td>" + html(p.number) + "</td><td>" + html(p.name) + "</td><td><a href=\"" + href(p.file) +
                    "\" target=\"view\">" + html(p.kind) + "</a></td></tr>\n";
        }
        page += "</tbody></table></div>\n";
    }
}

}  // namespace

// Reports keep the order given, which is also the order of the viewer's previous and next. An
// empty list still gives a complete page, with no sections and a blank viewer.
std::string index_page(const std::vector<converted_report> &reports)
{
    std::string page = page_head();
    std::string first_page;
    for (const converted_report &r : reports) {
        page += r.result == "done" ? "<section" : "<section class=\"failed\"";
        // Only a section with pages gets data-report, as the script collects its pages from the
        // sections that have this attribute. A failed report can still have pages, since the
        // result and the page list are tested separately.
        page += r.pages.empty() ? ">\n" : " data-report=\"" + html(r.report) + "\">\n";
        page += "<h2>" + html(r.report) + "</h2>\n<p>" + html(r.kind);
        // The paragraph opened with the kind is closed here for a result other than "done", and a
        // second one is opened for the message. The closing tag that follows ends whichever is
        // open, so a kind "K" with the result "failed" reads "K: failed" with the message below
        // it.
        if (r.result != "done")
            page += ": " + html(r.result) + "</p>\n<p class=\"why\">" + html(r.message);
        page += "</p>\n";
        if (!r.note.empty())  // why the report's folder has another name than its own
            page += "<p class=\"note\">" + html(r.note) + "</p>\n";
        // These links have no target, so the script's click handler passes them by and they open
        // in place of the index, not in the viewer.
        for (const std::string &document : r.documents)
            page += "<p>Document: <a href=\"" + href(document) + "\">" + html(document) + "</a></p>\n";
        if (!r.pages.empty()) {
            // The two counts have different sources: items is a number stored in the report, while
            // pages is the length of the list, so an item may have several pages.
            page += "<p>" + std::to_string(r.items) + " items, " + std::to_string(r.pages.size()) + " pages</p>\n";
            add_page_rows(page, r);
            // Set by the first report that has pages and then left alone, so earlier reports
            // without pages are passed over. It is encoded here because page_tail inserts it as it
            // is.
            if (first_page.empty())
                first_page = href(r.pages.front().file);
        }
        page += "</section>\n";
    }
    page += page_tail(first_page);
    return page;
}

// Gives one object for each report, each ended by a line end and not enclosed in an array, so a
// reader can parse line by line. An empty list gives an empty string. Keys are literals, while
// each text value goes through json, which adds the quotes.
std::string json_lines(const std::vector<converted_report> &reports, const std::string &output_folder)
{
    std::string lines;
    for (const converted_report &r : reports) {
        // Turns a name relative to the output folder into the path to report. The folder, the
        // documents and the index all go through it, so their paths take the same form.
        const auto in_output = [&](const std::string &name) { return shown_path(join_path(output_folder, name)); };
        // An empty folder name is written as an empty string instead of being joined, so that a
        // report without a folder does not seem to have the output folder as its own.
        lines += "{\"report\":" + json(r.report) + ",\"kind\":" + json(r.kind) + ",\"result\":" + json(r.result) +
                 ",\"message\":" + json(r.message) + ",\"folder\":" + json(r.folder.empty() ? "" : in_output(r.folder)) +
                 ",\"documents\":[";
        // The comma comes before each document but the first, so two give ["a","b"] and none gives
        // [], with no trailing comma, which JSON does not allow.
        for (std::size_t i = 0; i < r.documents.size(); ++i)
            lines += (i ? "," : "") + json(in_output(r.documents[i]));
        // The counts and the converted flag are written without quotes, as JSON numbers and a
        // boolean. The pages are only counted, not listed. The index path is the same on every
        // line, as one index serves all the reports.
        lines += "],\"items\":" + std::to_string(r.items) + ",\"pages\":" + std::to_string(r.pages.size()) +
                 ",\"index\":" + json(in_output("index.html")) + ",\"converted\":" + (r.converted ? "true" : "false") +
                 ",\"note\":" + json(r.note) + "}\n";
    }
    return lines;
}

}  // namespace rptlink::cli

/*
 * Builds the shell around a report page as one string: head, inline style, page container and, on
 * request, the picture dialog with its script. A body can be wrapped in one call or written in
 * pieces between start and end; both ways run the same code and give the same bytes. No state is
 * kept between calls. The title is escaped here, but values inside the body must have been escaped
 * before they arrive. The script finds elements by class, id and data attributes, so a page's
 * markup and these constants have to change together.
 */
#include "tools/sim/report/Html.h"

namespace sim {

namespace {

// Colours chosen for contrast on white and on the light tints behind failed lines (4.5:1 or more).
constexpr std::string_view kStyle = R"(:root { color-scheme: light; }
* { box-sizing: border-box; }
body { margin: 0; padding: 1.5rem; color: #1f2328; background: #ffffff;
  font: 16px/1.5 system-ui, -apple-system, "Segoe UI", "DejaVu Sans", sans-serif; }
.page { max-width: 72rem; margin: 0 auto; }
h1 { font-size: 1.6rem; margin: .5rem 0; overflow-wrap: anywhere; }
h2 { font-size: 1.25rem; margin: 2rem 0 .5rem; }
h3 { font-size: 1rem; font-weight: normal; margin: 0; }
code, pre { font-family: ui-monospace, "DejaVu Sans Mono", Menlo, Consolas, monospace; font-size: .9rem; }
a { color: #0550ae; }
:focus-visible { outline: 3px solid #0550ae; outline-offset: 2px; }
.status { display: inline-block; padding: .05rem .6rem; border: 1px solid currentColor; border-radius: 1rem;
  font-weight: 600; font-size: .9rem; }
.status.passed { color: #116329; }
.status.failed { color: #b42318; }
.cut-short { color: #b42318; font-weight: bold; }
.status.not-played { color: #57606a; }
form.filter { display: flex; flex-wrap: wrap; gap: .5rem 1.5rem; align-items: center; margin: 1rem 0; }
form.filter[hidden] { display: none; }
dl.facts { display: grid; grid-template-columns: max-content minmax(0, 1fr); gap: .2rem 1rem; margin: 1rem 0; }
dl.facts dt { color: #57606a; }
dl.facts dd { margin: 0; overflow-wrap: anywhere; }
ul.messages { padding-left: 1.25rem; }
ul.messages li { color: #b42318; overflow-wrap: anywhere; }
ul.messages a { color: inherit; }
.overview { display: grid; grid-template-columns: minmax(0, 1fr) auto; gap: 1rem 2rem; align-items: start; }
figure.recording { margin: 1rem 0; }
figure.recording img { display: block; width: auto; height: auto; max-width: 100%; max-height: 24rem;
  border: 1px solid #d0d7de; }
figcaption, .keys, .note { color: #57606a; font-size: .9rem; }
.keys { display: none; }
.scripted .keys { display: block; }
kbd { border: 1px solid #8c959f; border-radius: 3px; padding: 0 .3rem; background: #f6f8fa; font-family: inherit; }
ol.lines { list-style: none; margin: 0; padding: 0; }
li.line { display: grid; grid-template-columns: minmax(0, 1fr) auto; gap: .5rem 1.5rem; padding: 1rem;
  border-top: 1px solid #d0d7de; scroll-margin-top: .5rem; }
li.line:focus { outline: 3px solid #0550ae; outline-offset: -3px; }
li.line.failed { background: #fff5f4; box-shadow: inset 4px 0 #b42318; }
li.line.not-played { color: #57606a; }
li.line h3 { display: flex; flex-wrap: wrap; gap: .25rem .75rem; align-items: baseline; }
li.line h3 code { font-size: 1rem; font-weight: 600; overflow-wrap: anywhere; }
.number { color: #57606a; min-width: 2.5rem; font-variant-numeric: tabular-nums; }
.time { color: #57606a; font-size: .875rem; }
ul.events { list-style: none; margin: .4rem 0 0; padding: 0 0 0 3.25rem; }
ul.events li { display: grid; grid-template-columns: 5.5rem minmax(0, 1fr); margin: .1rem 0; overflow-wrap: anywhere; }
.kind { color: #57606a; font-weight: 600; }
.event.fail, .event.error, .event.fail .kind, .event.error .kind { color: #b42318; }
.event.pass .kind { color: #116329; }
details { margin: .4rem 0 0 3.25rem; }
summary { cursor: pointer; color: #0550ae; width: max-content; }
pre.state, pre.changes { max-height: 24rem; overflow: auto; margin: .4rem 0 0; padding: .75rem; background: #f6f8fa;
  border: 1px solid #d0d7de; border-radius: 4px; }
details p { margin: .4rem 0 0; color: #57606a; font-size: .9rem; }
p.elements { margin: .4rem 0 0 3.25rem; font-size: .9rem; overflow-wrap: anywhere; }
p.elements small { color: #57606a; font-size: inherit; }
nav.pages { display: flex; flex-wrap: wrap; gap: .25rem 1.5rem; margin: 1rem 0; }
a.picture { align-self: start; }
a.picture img { display: block; width: auto; height: auto; max-width: 100%; max-height: 15rem;
  border: 1px solid #d0d7de; }
dialog { padding: .5rem; border: 1px solid #8c959f; max-width: 96vw; max-height: 96vh; }
dialog::backdrop { background: rgba(0, 0, 0, .6); }
dialog form { display: flex; gap: 1rem; align-items: center; margin-bottom: .5rem; }
dialog img { display: block; width: auto; height: auto; max-width: calc(96vw - 2rem); max-height: calc(96vh - 5rem); }
table { border-collapse: collapse; width: 100%; }
caption { text-align: left; padding: .25rem 0; }
th, td { text-align: left; vertical-align: top; padding: .5rem .75rem; border-bottom: 1px solid #d0d7de; }
thead th { border-bottom-width: 2px; }
td.seconds, th.seconds { text-align: right; font-variant-numeric: tabular-nums; white-space: nowrap; }
td.message { color: #b42318; overflow-wrap: anywhere; }
tr.failed th, tr.failed td { background: #fff5f4; }
@media (max-width: 40rem) {
  body { padding: .75rem; }
  li.line, .overview { grid-template-columns: minmax(0, 1fr); }
  ul.events, details, p.elements { padding-left: 0; margin-left: 0; }
}
)";

// Written for the current Chromium and Firefox; without it the page still reads and a picture's link
// opens the picture. Two parts: the keys and the picture viewer, then the whole state of a line.
constexpr std::string_view kScript = R"((() => {
  "use strict";
  const lines = Array.from(document.querySelectorAll(".line"));
  // A line takes the keyboard, named by its heading, and a picture enlarges, only where this script
  // runs.
  for (const line of lines) {
    const heading = line.querySelector("h3");
    line.tabIndex = -1;
    if (heading) {
      heading.id = line.id + "-head";
      line.setAttribute("aria-labelledby", heading.id);
    }
  }
  for (const link of document.querySelectorAll("a.picture")) link.title = "Enlarge";
  const viewer = document.getElementById("viewer");
  const viewerImage = document.getElementById("viewer-image");
  const viewerCaption = document.getElementById("viewer-caption");
  let current = -1;
  const show = (link) => {
    const image = link.querySelector("img");
    viewerImage.src = link.getAttribute("href");
    viewerImage.alt = image ? image.alt : "";
    viewerCaption.textContent = viewerImage.alt;
    if (!viewer.open) viewer.showModal();
  };
  // The next or the previous page of the report, at the line its link names.
  const turn = (rel) => {
    const link = document.querySelector(`a[rel="${rel}"]`);
    if (!link) return false;
    location.href = link.getAttribute("href") + "#" + link.dataset.line;
    return true;
  };
  const go = (index, from) => {
    if (lines.length === 0) return;
    if (from >= 0 && index >= lines.length && turn("next")) return;
    if (from >= 0 && index < 0 && turn("prev")) return;
    current = Math.max(0, Math.min(lines.length - 1, index));
    const line = lines[current];
    line.focus({ preventScroll: true });
    line.scrollIntoView({ block: "start" });
    const link = line.querySelector("a.picture");
    if (viewer.open && link) show(link);
  };
  const steps = { ArrowDown: 1, ArrowRight: 1, ArrowUp: -1, ArrowLeft: -1 };
  document.addEventListener("keydown", (event) => {
    if (event.altKey || event.ctrlKey || event.metaKey || event.shiftKey) return;
    const active = document.activeElement;
    if (event.key === "Enter" && active && active.classList.contains("line")) {
      const link = active.querySelector("a.picture");
      if (!link) return;
      event.preventDefault();
      current = lines.indexOf(active);
      show(link);
      return;
    }
    const step = steps[event.key];
    if (!step || (active && active.matches("input, textarea, select"))) return;
    const line = active ? active.closest(".line") : null;
    const at = line ? lines.indexOf(line) : -1;
    const from = at >= 0 ? at : current;
    event.preventDefault();
    go(from + step, from);
  });
  document.addEventListener("click", (event) => {
    const link = event.target.closest("a.picture");
    if (!link) return;
    event.preventDefault();
    current = lines.indexOf(link.closest(".line"));
    show(link);
  });
  viewer.addEventListener("click", (event) => {
    if (event.target === viewer) viewer.close();
  });
  viewer.addEventListener("close", () => {
    if (lines[current]) lines[current].focus({ preventScroll: true });
  });
  // A page opened at a line (from the page before or after it) starts there.
  const opened = location.hash ? document.getElementById(decodeURIComponent(location.hash.slice(1))) : null;
  if (opened && lines.includes(opened)) {
    current = lines.indexOf(opened);
    opened.focus({ preventScroll: true });
  }
  // Shows the keys' help, now that they work.
  document.documentElement.classList.add("scripted");
})();
(() => {
  "use strict";
  // The whole state after a line: the whole state shown last before it, with the changes (JSON Patch
  // operations) of every state after that applied in turn.
  const keysOf = (path) => path.split("/").slice(1).map((key) => key.replace(/~1/g, "/").replace(/~0/g, "~"));
  const applied = (state, operations) => {
    for (const operation of operations) {
      const keys = keysOf(operation.path);
      if (keys.length === 0) {
        state = operation.op === "remove" ? null : operation.value;
        continue;
      }
      let parent = state;
      for (const key of keys.slice(0, -1)) parent = parent[key];
      const last = keys[keys.length - 1];
      if (Array.isArray(parent)) {
        const index = last === "-" ? parent.length : Number(last);
        if (operation.op === "add") parent.splice(index, 0, operation.value);
        else if (operation.op === "remove") parent.splice(index, 1);
        else parent[index] = operation.value;
      } else if (operation.op === "remove") {
        delete parent[last];
      } else {
        parent[last] = operation.value;
      }
    }
    return state;
  };
  const wholeState = (details) => {
    const states = Array.from(document.querySelectorAll("details[data-time]"));
    const at = states.indexOf(details);
    let from = at;
    while (from >= 0 && !states[from].querySelector("pre.state")) from -= 1;
    if (from < 0) return undefined;
    let state = JSON.parse(states[from].querySelector("pre.state").textContent);
    for (let i = from + 1; i <= at; i += 1) {
      const changes = states[i].querySelector("pre.changes");
      if (changes) state = applied(state, JSON.parse(changes.textContent));
    }
    if (state && typeof state === "object") state.time = Number(details.dataset.time);
    return state;
  };
  document.addEventListener("toggle", (event) => {
    const details = event.target;
    if (!details.open || !details.matches("details[data-time]") || details.querySelector("pre.state")) return;
    const state = wholeState(details);
    if (state === undefined) return;
    const note = document.createElement("p");
    note.textContent = "The whole state:";
    const whole = document.createElement("pre");
    whole.className = "state";
    whole.textContent = JSON.stringify(state, null, 2);
    details.append(note, whole);
  }, true);
})();
)";

// The script looks up these three ids once, when it starts, so an id renamed here must be renamed
// there too. The form's method "dialog" lets the button close the dialog by itself; the script's
// close listener then gives the keyboard back to the current line. The image has no src until a
// picture is chosen, and its alt is filled from the chosen picture's alt at that moment, which the
// caption repeats.
constexpr std::string_view kViewer =
    R"(<dialog id="viewer" aria-label="The picture, enlarged"><form method="dialog"><button type="submit">Close</button> )"
    R"(<span id="viewer-caption"></span></form><img id="viewer-image" alt=""></dialog>)";

}  // namespace

// Goes through the text once, so an ampersand written as part of a reference is not met again: a<b
// & c becomes a&lt;b &amp; c. A value is to be escaped exactly once, since a second call would
// turn &lt; into &amp;lt; and the reader would see the reference itself. Empty text gives an empty
// string; line breaks pass unchanged.
std::string Html::escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // Bytes can stand for characters here because in UTF-8 every byte of a multi-byte character is
  // 0x80 or above, so none can equal one of the five ASCII characters below. A two-byte letter
  // such as é reaches the default case twice and comes out whole.
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      // Not needed between tags, but the same function serves attribute values, where a raw double
      // quote would end the value early: IndexPage puts a page's path inside a quoted href.
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// Wraps the body with the same two halves that piecewise pages use, so a change to the shell is
// made in one place. The body goes in unchanged and must close every element it opens, because the
// first thing after it is the end tag of the page container.
std::string Html::document(std::string_view title, std::string_view body, bool withScript) {
  std::string out = documentStart(title);
  out += body;
  out += documentEnd(withScript);
  return out;
}

// Leaves the html and body elements and the page container open, so the output is a whole document
// only once the page's body and documentEnd have followed.
std::string Html::documentStart(std::string_view title) {
  std::string out;
  // The encoding is declared ahead of the title, so that non-ASCII letters in the title are
  // already read as UTF-8; browsers look for the declaration only near the start of a page. The
  // doctype keeps them out of quirks mode.
  out += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
  out += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
  // Character references are decoded inside a title element, so the escaped form shows as the
  // original text, while a raw closing title tag in the text would end the title early.
  out += "<title>" + escape(title) + "</title>\n<style>\n";
  // Added raw, as a style element does not decode character references: escaped, the quotes around
  // "Segoe UI" would reach the CSS parser as &quot; and break the font rule. For the same reason
  // the constant must not contain a closing style tag.
  out += kStyle;
  out += "</style>\n</head>\n<body>\n<div class=\"page\">\n";
  return out;
}

// Ends what documentStart opened. Without the script the dialog is left out as well, since nothing
// else would open it, and the result is still a complete page.
std::string Html::documentEnd(bool withScript) {
  std::string out = "</div>\n";
  if (withScript) {
    // The dialog has to come before the script, which runs as soon as the parser reaches it and
    // would otherwise find nothing under the id "viewer". Adding the first listener to the missing
    // dialog would throw, and as both parts of the script share one element, the whole states of
    // the lines would stop working too.
    out += kViewer;
    out += "\n<script>\n";
    // Raw like the style: escaped, each => would become =&gt; and the script would not parse. The
    // body above is parsed by now, so the list of lines the script takes at its start holds all
    // those in the page; a line added later would not be stepped through.
    out += kScript;
    out += "</script>\n";
  }
  out += "</body>\n</html>\n";
  return out;
}

}  // namespace sim

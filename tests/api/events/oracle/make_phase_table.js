// Writes phase_table.txt: the order in which listeners of a four-level tree (root > a > b > target)
// hear one event, for every combination of bubbling and of a listener that stops the propagation, as
// a DOM implementation (jsdom) runs it. The event model's test runs the same cases and compares.
//
// Every ancestor has two capture and two bubble listeners; the target has two listeners of its own
// (the DOM calls a target's capture listeners in the target phase, where the event model does not,
// so the target has no capture listeners here). A call is written node.index@phase.
//
// Run once by hand with jsdom installed (npm install jsdom in a scratch folder, NODE_PATH pointing at
// its node_modules): node make_phase_table.js > phase_table.txt
const { JSDOM } = require("jsdom");

const nodes = ["root", "a", "b", "target"];
const stopKinds = ["none", "stopPropagation", "stopImmediatePropagation"];

// Where a stop may be called: each listener of each node and phase.
function stopPlaces() {
  const places = [];
  for (const node of nodes) {
    for (const capture of node === "target" ? [false] : [true, false]) {
      for (const index of [0, 1]) places.push({ node, capture, index });
    }
  }
  return places;
}

function run(bubbles, stopKind, place) {
  const dom = new JSDOM("<!DOCTYPE html><div id=root><div id=a><div id=b><div id=target></div></div></div></div>");
  const document = dom.window.document;
  const calls = [];
  for (const node of nodes) {
    const element = document.getElementById(node);
    for (const capture of node === "target" ? [false] : [true, false]) {
      for (const index of [0, 1]) {
        element.addEventListener("ping", (event) => {
          calls.push(`${node}.${index}@${event.eventPhase}`);
          if (place && place.node === node && place.capture === capture && place.index === index) {
            event[stopKind]();
          }
        }, capture);
      }
    }
  }
  document.getElementById("target").dispatchEvent(new dom.window.Event("ping", { bubbles }));
  return calls.join(" ");
}

const lines = [];
for (const bubbles of [false, true]) {
  lines.push(`${bubbles} none - : ${run(bubbles, "none", null)}`);
  for (const stopKind of stopKinds.slice(1)) {
    for (const place of stopPlaces()) {
      const where = `${place.node}.${place.index}.${place.capture ? "capture" : "bubble"}`;
      lines.push(`${bubbles} ${stopKind} ${where} : ${run(bubbles, stopKind, place)}`);
    }
  }
}
process.stdout.write(lines.join("\n") + "\n");

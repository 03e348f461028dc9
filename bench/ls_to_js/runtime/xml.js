// The part of E4X the scene graph's descriptions use (font and atlas XML): `new XML(text)` of one
// root element with attributes and child elements, `x.name` for the child elements of that name (a
// list), `x["@name"]` for an attribute's text ("" when absent), indices, `length` and for-each over a
// list, and `toString` (an element list's text). Text content is kept; comments, processing
// instructions and the declaration are read past; entities stay as written.
"use strict";

// Element: { name, attributes: Map, children: [element], text }.
function parse(source) {
  const root = { name: "", attributes: new Map(), children: [], text: "" };
  const open = [root];
  const tag = /<!--[\s\S]*?-->|<\?[\s\S]*?\?>|<!\[CDATA\[([\s\S]*?)\]\]>|<!DOCTYPE[^>]*>|<\/\s*([^\s>]+)\s*>|<([^\s/>]+)((?:\s+[^\s=/>]+\s*=\s*(?:"[^"]*"|'[^']*'))*)\s*(\/?)>|([^<]+)/g;
  const attribute = /([^\s=]+)\s*=\s*(?:"([^"]*)"|'([^']*)')/g;
  for (let m; (m = tag.exec(source)) !== null;) {
    const current = open[open.length - 1];
    if (m[1] !== undefined) {
      current.text += m[1];
    } else if (m[2] !== undefined) {
      if (open.length > 1) open.pop();
    } else if (m[3] !== undefined) {
      const element = { name: m[3], attributes: new Map(), children: [], text: "" };
      for (let a; (a = attribute.exec(m[4])) !== null;) element.attributes.set(a[1], a[2] !== undefined ? a[2] : a[3]);
      current.children.push(element);
      if (m[5] !== "/") open.push(element);
    } else if (m[6] !== undefined && open.length > 1) {
      current.text += m[6];
    }
  }
  if (root.children.length !== 1) throw new TypeError("Error #1088: The markup in the document following the root element must be well-formed.");
  return root.children[0];
}

const textOf = (element) => element.text + element.children.map(textOf).join("");

// A list proxy over the elements; its target is an array of them with the XML class's prototype,
// so that lists are arrays to for-each and instances of XML to `is` and `as`.
function list(elements) {
  const items = elements.slice();
  return new Proxy(Object.setPrototypeOf(elements.slice(), XML.prototype), {
    get(target, name) {
      if (typeof name === "symbol") return name === Symbol.iterator ? Array.prototype[Symbol.iterator] : target[name];
      if (name === "length") return items.length;
      if (/^\d+$/.test(name)) return items[name] === undefined ? undefined : list([items[name]]);
      if (name === "toString" || name === "valueOf") return () => items.map(textOf).join("");
      if (name.startsWith("@")) {
        const key = name.slice(1);
        const owner = items.find((element) => element.attributes.has(key));
        return owner ? owner.attributes.get(key) : "";
      }
      const children = [];
      for (const element of items) for (const child of element.children) if (child.name === name) children.push(child);
      return list(children);
    },
  });
}

class XML {
  constructor(text) {
    return list([parse(String(text))]);
  }
}

module.exports = { XML };

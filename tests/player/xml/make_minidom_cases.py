#!/usr/bin/env python3
"""Prints the document table of xml_minidom.ls: random documents, each with the markup that the script
XML classes should write for it, made by reading the document with python3's xml.dom.minidom and
writing its tree by the classes' rules (elements with attributes sorted by name, " />" for an element
without children, CDATA as escaped text, comments and processing instructions dropped, '"', '&', '\'',
'<' and '>' escaped everywhere). Run it and paste its output over the table."""
import random
import xml.dom.minidom as minidom

ENTITIES = {'"': '&quot;', '&': '&amp;', "'": '&apos;', '<': '&lt;', '>': '&gt;'}
NAMES = ['a', 'b', 'item', 'pq', 'x-y', 'n.1', '_u']
TEXTS = ['t', 'two words', 'a & b', '1 < 2', 'q"uote', "it's", '\u00e9\u4e2d', '  padded  ', '>']


def escape(text):
    return ''.join(ENTITIES.get(c, c) for c in text)


def source_text(text):
    return ''.join({'&': '&amp;', '<': '&lt;', '>': '&gt;'}.get(c, c) for c in text)


def element(rng, depth):
    name = rng.choice(NAMES)
    attrs = []
    for attr in rng.sample(['k', 'id2', 'v', 'wz'], rng.randint(0, 3)):
        value = rng.choice(TEXTS)
        quote = rng.choice('"\'')
        written = source_text(value).replace(quote, '&quot;' if quote == '"' else '&apos;')
        attrs.append(' %s=%s%s%s' % (attr, quote, written, quote))
    children = []
    for _ in range(rng.randint(0, 3) if depth < 4 else 0):
        kind = rng.random()
        if kind < 0.45:
            children.append(element(rng, depth + 1))
        elif kind < 0.75:
            children.append(source_text(rng.choice(TEXTS)))
        elif kind < 0.85:
            children.append('<![CDATA[%s]]>' % rng.choice(TEXTS))
        elif kind < 0.93:
            children.append('<!-- %s -->' % rng.choice(['c', 'note']))
        else:
            children.append('<?pi data?>')
    if not children and rng.random() < 0.5:
        return '<%s%s/>' % (name, ''.join(attrs))
    return '<%s%s>%s</%s>' % (name, ''.join(attrs), ''.join(children), name)


def written(node):
    if node.nodeType in (node.TEXT_NODE, node.CDATA_SECTION_NODE):
        return escape(node.data)
    if node.nodeType != node.ELEMENT_NODE:
        return ''
    out = '<' + node.tagName
    for name, value in sorted(node.attributes.items()):
        out += ' %s="%s"' % (name, escape(value))
    kids = [written(child) for child in node.childNodes if child.nodeType != child.COMMENT_NODE
            and child.nodeType != child.PROCESSING_INSTRUCTION_NODE]
    if not kids:
        return out + ' />'
    return out + '>' + ''.join(kids) + '</' + node.tagName + '>'


def literal(text):
    return '"' + ''.join('\\"' if c == '"' else '\\\\' if c == '\\' else c if ord(c) < 128 else
                         '\\u%04x' % ord(c) for c in text) + '"'


def main():
    rng = random.Random(143)
    rows = []
    for _ in range(40):
        source = element(rng, 0)
        document = minidom.parseString(source.encode('utf-8'))
        rows.append('        [%s,\n         %s],' % (literal(source), literal(written(document.documentElement))))
    print('\n'.join(rows))


if __name__ == '__main__':
    main()

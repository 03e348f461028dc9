// A pull reader of XML text over the VM's XML scanner: startParse sets the text, each getNext fills a
// tag with the next token and answers 0, or a negative status (XMLDocument's constants) at the end of
// the text or on an error.
package lumio.xml {
  [native(cls="XMLParserClass", instance="XMLParserObject", methods="auto", create="instance")]
  public final class XMLParser {
    public function XMLParser() {}

    // TypeError 2007 for a null source.
    public native function startParse(source:String, ignoreWhite:Boolean):void;
    // TypeError 2007 for a null tag, and for a parser that was never started.
    public native function getNext(tag:XMLTag):int;
  }
}

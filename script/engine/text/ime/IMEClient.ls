// What an input method composes text through when the focused object is no classic text field: the
// client interface a script object implements, and the attributes of one clause of the text being
// composed.
package lumio.text.ime {
  import lumio.geom.Rectangle;

  public interface IIMEClient {
    function updateComposition(text:String, attributes:Vector.<CompositionAttributeRange>, compositionStartIndex:int,
                               compositionEndIndex:int):void;
    function confirmComposition(text:String = null, preserveSelection:Boolean = false):void;
    function getTextBounds(startIndex:int, endIndex:int):Rectangle;
    function get compositionStartIndex():int;
    function get compositionEndIndex():int;
    function get verticalTextLayout():Boolean;
    function get selectionAnchorIndex():int;
    function get selectionActiveIndex():int;
    function selectRange(anchorIndex:int, activeIndex:int):void;
    function getTextInRange(startIndex:int, endIndex:int):String;
  }

  public final class CompositionAttributeRange {
    public var relativeStart:int;
    public var relativeEnd:int;
    public var selected:Boolean;
    public var converted:Boolean;

    public function CompositionAttributeRange(relativeStart:int, relativeEnd:int, selected:Boolean,
                                              converted:Boolean) {
      this.relativeStart = relativeStart;
      this.relativeEnd = relativeEnd;
      this.selected = selected;
      this.converted = converted;
    }
  }
}

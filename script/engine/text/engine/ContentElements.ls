// The content of a text block: a tree of text runs, inline graphics and groups. The records and the
// group editing live in the native halves; the constructors feed their arguments through the
// setters in a fixed order.
package lumio.text.engine {
  import lumio.display.DisplayObject;
  import lumio.display.Sprite;
  import lumio.events.EventDispatcher;
  import vexcore.getQualifiedClassName;

  // The base of the element kinds; it cannot be made itself.
  [native(cls="ContentElementClass", instance="ContentElementObject", methods="auto", create="instance")]
  public class ContentElement {
    // The character that stands for a graphic element in a block's raw text.
    public static const GRAPHIC_ELEMENT:uint = 0xFDEF;

    public native function get userData():*;
    public native function set userData(value:*):void;

    public function ContentElement(elementFormat:ElementFormat = null, eventMirror:EventDispatcher = null,
                                   textRotation:String = "rotate0") {
      super();
      if (getQualifiedClassName(this) == "lumio.text.engine::ContentElement") {
        Error.throwError(ArgumentError, 2012, "ContentElement");
      }
      this.elementFormat = elementFormat;
      this.eventMirror = eventMirror;
      this.textRotation = textRotation;
    }

    public native function get textBlock():TextBlock;
    public native function get textBlockBeginIndex():int;
    public native function get elementFormat():ElementFormat;
    public native function set elementFormat(value:ElementFormat):void;
    public native function get eventMirror():EventDispatcher;
    public native function set eventMirror(value:EventDispatcher):void;
    public native function get groupElement():GroupElement;
    public native function get rawText():String;
    public native function get text():String;
    public native function get textRotation():String;
    public native function set textRotation(value:String):void;
  }

  // A run of text.
  [native(cls="TextElementClass", instance="TextElementObject", methods="auto", create="instance")]
  public final class TextElement extends ContentElement {
    public function TextElement(text:String = null, elementFormat:ElementFormat = null,
                                eventMirror:EventDispatcher = null, textRotation:String = "rotate0") {
      super(elementFormat, eventMirror, textRotation);
      this.text = text;
    }

    public native function set text(value:String):void;
    // Replaces the characters from beginIndex to endIndex (end below begin is not refused).
    public native function replaceText(beginIndex:int, endIndex:int, newText:String):void;
  }

  // A display object that takes one character position in the text; it sits in a holder sprite
  // that the line showing it places.
  [native(cls="GraphicElementClass", instance="GraphicElementObject", methods="auto", create="instance")]
  public final class GraphicElement extends ContentElement {
    public function GraphicElement(graphic:DisplayObject = null, elementWidth:Number = 15.0,
                                   elementHeight:Number = 15.0, elementFormat:ElementFormat = null,
                                   eventMirror:EventDispatcher = null, textRotation:String = "rotate0") {
      super(elementFormat, eventMirror, textRotation);
      attachHolder(new Sprite());
      this.elementWidth = elementWidth;
      this.elementHeight = elementHeight;
      this.graphic = graphic;
    }

    private native function attachHolder(holder:Sprite):void;
    private native function get holder():Sprite;
    public native function get elementHeight():Number;
    public native function set elementHeight(value:Number):void;
    public native function get elementWidth():Number;
    public native function set elementWidth(value:Number):void;
    public native function get graphic():DisplayObject;
    private native function storeGraphic(value:DisplayObject):void;

    // The graphic replaces the holder's old one.
    public function set graphic(value:DisplayObject):void {
      var old:DisplayObject = graphic;
      if (old != null && holder.numChildren > 0) holder.removeChild(old);
      storeGraphic(value);
      if (value != null) holder.addChild(value);
    }
  }

  // An ordered list of elements.
  [native(cls="GroupElementClass", instance="GroupElementObject", methods="auto", create="instance")]
  public final class GroupElement extends ContentElement {
    public function GroupElement(elements:Vector.<ContentElement> = null, elementFormat:ElementFormat = null,
                                 eventMirror:EventDispatcher = null, textRotation:String = "rotate0") {
      super(elementFormat, eventMirror, textRotation);
      setElements(elements);
    }

    public native function get elementCount():int;
    public native function getElementAt(index:int):ContentElement;
    public native function getElementAtCharIndex(charIndex:int):ContentElement;
    public native function setElements(value:Vector.<ContentElement>):void;
    public native function groupElements(beginIndex:int, endIndex:int):GroupElement;
    public native function ungroupElements(groupIndex:int):void;
    public native function mergeTextElements(beginIndex:int, endIndex:int):TextElement;
    public native function splitTextElement(elementIndex:int, splitIndex:int):TextElement;
    public native function replaceElements(beginIndex:int, endIndex:int,
                                           newElements:Vector.<ContentElement>):Vector.<ContentElement>;

    public function getElementIndex(element:ContentElement):int {
      for (var i:int = 0; i < elementCount; ++i) {
        if (getElementAt(i) === element) return i;
      }
      return -1;
    }
  }
}

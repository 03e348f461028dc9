// An IME client and an object that composes text through it. The client traces every call it gets;
// the test sets its answers, drives the bridge and reads the lines back.
package {
  import lumio.display.Sprite;
  import lumio.events.Event;
  import lumio.events.IMEEvent;
  import lumio.events.TextEvent;
  import lumio.geom.Rectangle;
  import lumio.text.ime.CompositionAttributeRange;
  import lumio.text.ime.IIMEClient;

  public class RecordingImeClient implements IIMEClient {
    public var anchor:int = 0;
    public var active:int = 0;
    public var compositionStart:int = 0;
    public var compositionEnd:int = 0;
    public var vertical:Boolean = false;
    public var rangeText:* = "";
    public var failing:Boolean = false;

    public function updateComposition(text:String, attributes:Vector.<CompositionAttributeRange>,
                                      compositionStartIndex:int, compositionEndIndex:int):void {
      var clauses:Array = [];
      if (attributes != null) {
        for each (var range:CompositionAttributeRange in attributes) {
          clauses.push(range.relativeStart + "-" + range.relativeEnd + (range.selected ? " selected" : "") +
                       (range.converted ? " converted" : ""));
        }
      }
      trace("updateComposition " + text + " [" + (attributes == null ? "null" : clauses.join(", ")) + "] " +
            compositionStartIndex + " " + compositionEndIndex);
    }

    public function confirmComposition(text:String = null, preserveSelection:Boolean = false):void {
      trace("confirmComposition " + text + " " + preserveSelection);
    }

    public function getTextBounds(startIndex:int, endIndex:int):Rectangle {
      return startIndex < endIndex ? new Rectangle(1.26, 2, 3, 4.5) : null;
    }

    public function get compositionStartIndex():int {
      if (failing) throw new Error("client failed");
      return compositionStart;
    }

    public function get compositionEndIndex():int { return compositionEnd; }
    public function get verticalTextLayout():Boolean { return vertical; }
    public function get selectionAnchorIndex():int { return anchor; }
    public function get selectionActiveIndex():int { return active; }

    public function selectRange(anchorIndex:int, activeIndex:int):void {
      trace("selectRange " + anchorIndex + " " + activeIndex);
    }

    public function getTextInRange(startIndex:int, endIndex:int):String { return rangeText; }
  }

  public var client:RecordingImeClient = new RecordingImeClient();
  // Hands the client to the start event while set.
  public var offering:Boolean = true;
  public var preventInput:Boolean = false;
  public var composer:Sprite = new Sprite();
  public var bystander:Sprite = new Sprite();

  composer.addEventListener(IMEEvent.IME_START_COMPOSITION, function(e:IMEEvent):void {
    trace("start composition");
    if (offering) e.imeClient = client;
  });
  // The last start event a composer given to listenForStart heard.
  public var heardStart:Event;
  public function listenForStart(target:Sprite):void {
    target.addEventListener(IMEEvent.IME_START_COMPOSITION, function(e:Event):void { heardStart = e; });
  }
  composer.addEventListener(TextEvent.TEXT_INPUT, function(e:TextEvent):void {
    trace("textInput " + e.text + " bubbles " + e.bubbles + " cancelable " + e.cancelable);
    if (preventInput) e.preventDefault();
  });
}

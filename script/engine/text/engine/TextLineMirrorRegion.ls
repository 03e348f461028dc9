// One box of a line over the text of an element whose mouse events are mirrored to a dispatcher.
// Regions are made by the line when it is composed; script code cannot make a usable one.
package lumio.text.engine {
  import lumio.events.EventDispatcher;
  import lumio.geom.Rectangle;

  [native(cls="TextLineMirrorRegionClass", instance="TextLineMirrorRegionObject", methods="auto", create="instance")]
  public final class TextLineMirrorRegion {
    public function TextLineMirrorRegion() {
    }

    public native function get textLine():TextLine;
    public native function get nextRegion():TextLineMirrorRegion;
    public native function get previousRegion():TextLineMirrorRegion;
    public native function get mirror():EventDispatcher;
    // IllegalOperationError 2160 when the line is no longer valid.
    public native function get element():ContentElement;
    public native function get bounds():Rectangle;
  }
}

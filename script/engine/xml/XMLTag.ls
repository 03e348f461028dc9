// One token of the XML scanner as XMLParser.getNext hands it out: its type, whether an element tag
// ended with "/>", its name or text, and its attributes (an Object, or null when it has none).
package lumio.xml {
  [native(cls="XMLTagClass", instance="XMLTagObject", methods="auto", create="instance")]
  public final class XMLTag {
    public function XMLTag() {}

    public native function get type():uint;
    public native function set type(value:uint):void;
    public native function get empty():Boolean;
    public native function set empty(value:Boolean):void;
    public native function get value():String;
    public native function set value(value:String):void;
    public native function get attrs():Object;
    public native function set attrs(value:Object):void;
  }
}

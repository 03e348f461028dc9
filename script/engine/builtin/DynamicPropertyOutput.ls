// The output a dynamic property writer fills; made by the native serialiser only.
package lumio.net {
  [native(cls="DynamicPropertyOutputClass", instance="DynamicPropertyOutputObject", methods="auto", construct="native")]
  internal class DynamicPropertyOutput implements IDynamicPropertyOutput {
    public function DynamicPropertyOutput() {}

    public native function writeDynamicProperty(name:String, value:*):void;
  }
}

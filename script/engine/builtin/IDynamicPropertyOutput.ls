// Receives the dynamic properties an object serialiser writes.
package lumio.net {
  public interface IDynamicPropertyOutput {
    function writeDynamicProperty(name:String, value:*):void;
  }
}

// Chooses which dynamic properties of an object get serialised.
package lumio.net {
  public interface IDynamicPropertyWriter {
    function writeDynamicProperties(obj:Object, output:IDynamicPropertyOutput):void;
  }
}

// A class that writes and reads its own serialised form.
package lumio.utils {
  public interface IExternalizable {
    function writeExternal(output:IDataOutput):void;
    function readExternal(input:IDataInput):void;
  }
}

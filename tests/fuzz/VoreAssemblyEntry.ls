// The compiled side of vore_assembly_fuzz: the first byte picks the program kind (its low bit:
// fragment), the rest is the assembly text; answers the scene graph's assembler's bytes, or null
// when it refuses the text.
package fuzzentry {
  import com.qorvane.utils.VOREMiniAssembler;

  import lumio.utils.ByteArray;

  public class VoreAssemblyEntry {
    public static function run(input:ByteArray):ByteArray {
      if (input.length == 0) return null;
      var mode:String = (input.readUnsignedByte() & 1) != 0 ? VOREMiniAssembler.FRAGMENT : VOREMiniAssembler.VERTEX;
      var text:String = input.readUTFBytes(input.bytesAvailable);
      try {
        return new VOREMiniAssembler(false).assemble(mode, text, 1, false);
      } catch (error:Error) {
      }
      return null;
    }
  }
}

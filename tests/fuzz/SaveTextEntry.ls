// The compiled side of save_text_fuzz: reads the input as a save text into a section of the save
// model and answers the section written back as a save text (UTF-8 bytes).
package fuzzentry {
  import lumio.utils.ByteArray;

  import pondwick.core.PondwickSaveData;

  public class SaveTextEntry {
    public static function run(input:ByteArray):ByteArray {
      var model:PondwickSaveData = PondwickSaveData.instance;
      var section:Object = {};
      model.dataReadObject(input.readUTFBytes(input.bytesAvailable), section);
      var written:ByteArray = new ByteArray();
      written.writeUTFBytes(model.serialize(section));
      return written;
    }
  }
}

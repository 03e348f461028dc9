// The compiled side of treeanim_record_fuzz: the input as one packed animation of the collection in
// fast memory (its first byte the rate, its second the frame count less one, modulo 32, then one uint16 offset a frame,
// then the frame data), played by a tree-animation player whose images are named "a" to "h": for
// one tick more than it has frames, the next frame and then every frame in turn (the last tick's next
// frame runs past the end a second time, after the first stopped the play). Without a player the application domain's fast
// memory is its built-in 1,024 bytes: the collection is written into them (inputs that do not fit are
// passed over) and indexed here as the file store would index it. A read past the collection would
// raise a range error out of `run`; the answer is the parts the last frame shows.
package fuzzentry {
  import lumio.utils.ByteArray;
  import lumio.utils.Endian;

  import pondwick.core.DataSaverBin;
  import pondwick.graphics.TreeAnim;
  import skylark.display.Quad;

  public class TreeAnimRecordEntry {
    public static function run(input:ByteArray):ByteArray {
      var store:DataSaverBin = DataSaverBin.instance;
      var rate:int = input.length > 0 ? input[0] : 0;
      var frames:int = input.length > 1 ? 1 + input[1] % 32 : 1;
      input.position = Math.min(2, input.length);
      var block:ByteArray = new ByteArray();
      block.endian = Endian.LITTLE_ENDIAN;
      block.writeByte(3);
      block.writeByte(4);
      block.writeUTFBytes("fuzz");
      block.writeByte(rate);
      block.writeShort(frames * 4);
      for (var k:int = 0; k < frames; ++k) block.writeInt(input.bytesAvailable >= 2 ? input.readUnsignedShort() : 0);
      var data:ByteArray = new ByteArray();
      input.readBytes(data, 0, input.bytesAvailable);
      block.writeInt(data.length);
      block.writeBytes(data);
      // The collection fills fast memory's built-in block.
      var answer:ByteArray = new ByteArray();
      if (block.length > 1024) return answer;
      block.length = 1024;
      FastMemoryBlock.fill(block);
      store.resetVars();
      store.memoryba = block;
      // The rate byte follows the tag and the name; the frame data follows the table and its length.
      store.pAssetIndexDict["fuzz"] = 6;
      store.pAnimbaRates["fuzz"] = rate;
      store.pAnimbaTF["fuzz"] = frames;
      store.pAnimbaHeads["fuzz"] = 6 + 3 + 4 * frames + 4;
      var player:TreeAnim = new TreeAnim();
      player.setTargetAssets(null, images());
      player.changeTimeline("fuzz", 0);
      for (var tick:int = 0; tick <= frames; ++tick) {
        player.nextFrame();
        player.gotoAndStop(tick % frames);
      }
      answer.writeInt(player.partCount);
      player.removeAndDispose();
      return answer;
    }

    private static var _images:Object;

    // The player's images, made once for the process (eight images took a fifth of an input's time).
    // An input leaves nothing in them that the next one reads: a key frame sets the matrix and the
    // alpha of every image it places, change frames change only images placed, and the player takes
    // them all off at its end; the pivots, which it reads, it never sets.
    private static function images():Object {
      if (_images == null) {
        _images = {};
        for each (var name:String in ["a", "b", "c", "d", "e", "f", "g", "h"]) _images[name] = new Quad(2, 2);
      }
      return _images;
    }
  }
}

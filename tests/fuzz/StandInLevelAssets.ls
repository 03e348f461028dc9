// A level's asset loader for level_collection_fuzz (LevelCollectionEntry) on a host without bitmaps or
// a GPU: the loader's own record reading, queue, pacing, atlas texts and image table, with the image
// decoding and the textures stood in for. A PNG file decodes, one frame after it was handed over (as
// the player's decoder answers on a later frame), into a stand-in bitmap of the size its header gives;
// without a PNG signature and header, or of a size no bitmap has, it does not decode. A raw-pixel
// record's bitmap is refused as the bitmaps refuse it (a size outside 1 to 8,191, pixels too few). The
// textures are stand-ins of the bitmaps' sizes, refused past the GPU's 4,096 pixels a side, and a
// context restore checks that every texture it refills has its bitmap's size. The level's end leaves
// fast memory, the host's own block, as it is.
package fuzzentry {
  import lumio.utils.ByteArray;
  import lumio.utils.Endian;

  import pondwick.core.DataSaverBin;
  import pondwick.levels.assets.LevelAssets;
  import skylark.textures.Texture;

  public class StandInLevelAssets extends LevelAssets {
    private static const PNG_SIGNATURE:Array = [0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A];
    private static const LARGEST_TEXTURE:int = 4096;
    private static const LARGEST_BITMAP:int = 8191;

    // The file handed to the decoder and not answered yet.
    private var pending:ByteArray;

    public function StandInLevelAssets(loaderName:String, sceneId:String, atlasNames:Array) {
      super(loaderName, sceneId, atlasNames);
    }

    // Answers the decode handed over before this frame.
    public function frame():void {
      if (pending == null) return;
      var file:ByteArray = pending;
      pending = null;
      var size:Object = pngSize(file);
      if (size == null) imageUndecodable();
      else imageDecoded(size);
    }

    // Whether a decode was handed over and the next frame answers it.
    public function decodeHandedOver():Boolean {
      return pending != null;
    }

    // Nothing decodes ahead here: every image decodes in its turn.
    override protected function decodeImageFileAhead(file:ByteArray):void {}

    override protected function decodeImageFile(file:ByteArray):void {
      if (pending != null) throw new Error("a decode handed over while another one runs");
      pending = file;
    }

    override protected function bitmapOfPixels(width:int, height:int, pixels:ByteArray):Object {
      if (width < 1 || height < 1 || width > LARGEST_BITMAP || height > LARGEST_BITMAP) {
        throw new ArgumentError("Invalid BitmapData.");
      }
      if (pixels.length < width * height * 4) throw new RangeError("End of file was encountered.");
      return {width: width, height: height};
    }

    override protected function createTexture(targetName:String):Texture {
      var size:Object = bitmapDatas[targetName];
      if (size.width > LARGEST_TEXTURE || size.height > LARGEST_TEXTURE) throw new ArgumentError("Texture too big.");
      return new StandInTexture(size.width, size.height);
    }

    override protected function textureContext3dCreated(targetName:String, targetTexture:Texture):void {
      var size:Object = bitmapDatas[targetName];
      if (targetTexture.width != size.width || targetTexture.height != size.height) {
        throw new Error("texture " + targetName + " refilled from a bitmap of another size");
      }
    }

    // Fast memory here is the host's own block, which nothing can take from it: the store alone
    // forgets the collection.
    override protected function releaseCollection():void {
      DataSaverBin.instance.resetVars();
    }

    // The width and height of a PNG file's header; null for a file without a signature and header or
    // of a size no bitmap has.
    private static function pngSize(file:ByteArray):Object {
      if (file.length < 24) return null;
      for (var i:int = 0; i < PNG_SIGNATURE.length; ++i) {
        if (file[i] != PNG_SIGNATURE[i]) return null;
      }
      file.endian = Endian.BIG_ENDIAN;
      file.position = 8;
      if (file.readUnsignedInt() != 13 || file.readUTFBytes(4) != "IHDR") return null;
      var width:uint = file.readUnsignedInt();
      var height:uint = file.readUnsignedInt();
      if (width < 1 || height < 1 || width > LARGEST_BITMAP || height > LARGEST_BITMAP) return null;
      return {width: width, height: height};
    }
  }
}

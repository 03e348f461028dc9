// The base of the level asset loaders. It decodes the atlas images of the loaded level collection one
// after the other (a stack: the last queued name first, 0.05 s apart) into the bitmap table, makes
// "bgra" textures and atlases of them, refills the textures after a new GPU context, releases it all
// again, and appends images and texts to the collection being built by the pack-building step.
// A record that is missing or does not decode ends the load with an "ERROR" console line and hands
// the player back to the menu's level selection instead of leaving the load splash up.
// The image the queue takes last (the first queued, in a level the big scene atlas) is also handed,
// at the queue's start, to a second loader that decodes it on a worker ("onLoad"): its turn loads it
// as every other, and the player takes the decode already under way instead of decoding it again in
// the frame that makes the textures and the scene. Order, pacing and failures stay those of the turn.
package pondwick.levels.assets {
  import com.glidekit.GlideMax;
  import lumio.display.Bitmap;
  import lumio.display.BitmapData;
  import lumio.display.Loader;
  import lumio.events.Event;
  import lumio.events.IOErrorEvent;
  import lumio.geom.Rectangle;
  import lumio.net.URLRequest;
  import lumio.system.ApplicationDomain;
  import lumio.system.LoaderContext;
  import lumio.system.System;
  import lumio.utils.ByteArray;

  import pondwick.core.AppBase;
  import pondwick.core.DataSaverBin;
  import pondwick.core.ImageCollections;
  import quenby.utils.Console;
  import skylark.display.Image;
  import skylark.textures.ConcreteTexture;
  import skylark.textures.Texture;
  import skylark.textures.TextureAtlas;

  public class AssetBase {
    // Record kinds of a collection.
    private static const IMAGE_RECORD:int = 1;
    private static const TEXT_RECORD:int = 2;

    private var _hp:int = 0;
    private var loader:Loader;
    private var loaderContext:LoaderContext;
    private var loaderQueue:Vector.<String>;
    private var collectQueue:Vector.<Object>;
    private var collectQueueObject:Object;
    private var currentQueueName:String;
    private var currentQueueDataLength:uint = 0;
    private var loadBuffer:ByteArray;
    protected var bitmapDatas:Object;
    public var stateAssets:int = -1;
    public var savePrefix:String;
    public var allLoadedAssetCallback:Function;
    public var allLoadedAssetArgument:String;
    public var allLoadedSceneCallback:Function;
    public var allLoadedSceneArgument:String;
    public var allLoadedContextCallback:Function;
    public var allLoadedContextArgument:String;
    protected var tempName:String;
    protected var imagesToCollect:int = 0;
    private var collectionName:String;
    // The image decoded ahead of its turn: its name, the loader decoding it with the "onLoad" policy,
    // and its bitmap once that load is done, held until the turn's image lands (the decode lives with it).
    private var aheadName:String;
    private var aheadLoader:Loader;
    private var aheadBitmap:BitmapData;

    public function AssetBase() {
      collectQueueObject = null;
      bitmapDatas = null;
      stateAssets = -1;
      resetLoaderQueue();
      resetBitmapDatas();
    }

    // Builds the collection pack with the given name; in the raw-pixel form once every queued image
    // file is decoded.
    public function collectAndSave(targetName:String = ""):void {
      if (AppBase.instance.IS_PNG != 0) {
        ImageCollections.instance.collectAndSave(targetName);
        return;
      }
      if (targetName != "") collectionName = targetName;
      if (imagesToCollect < 1) {
        ImageCollections.instance.collectAndSave(collectionName);
      } else {
        collectImageQueue();
      }
    }

    public function imagesFromCollection():void {}

    public function skylarkContext3dCreated():void {}

    // Refills a texture from its bitmap after a new GPU context: the 2D layer has already given the
    // texture new storage on the new context (its own restore), and the bitmap is uploaded into that
    // storage, so the texture object and every atlas and image on it stay valid. Disposing the
    // storage first would leave nothing to upload into.
    protected function textureContext3dCreated(targetName:String, targetTexture:Texture):void {
      var root:ConcreteTexture = targetTexture.root;
      root.uploadBitmapData(BitmapData(bitmapDatas[targetName]));
    }

    protected function createTexture(targetName:String):Texture {
      return Texture.fromBitmapData(BitmapData(bitmapDatas[targetName]), false, false, 1, "bgra", false);
    }

    protected function createTextureAtlas(targetTexture:Texture, targetXmlName:String):TextureAtlas {
      var xml:XML = new XML(read8bitXmlText(targetXmlName));
      var atlas:TextureAtlas = new TextureAtlas(targetTexture, xml);
      System.disposeXML(xml);
      return atlas;
    }

    protected function addImageToQueue(targetName:String):void {
      loaderQueue.push(targetName);
    }

    protected function addImageToCollectQueue(targetName:String, targetFile:String):void {
      collectQueue.push({name: targetName, file: targetFile});
    }

    // The text of a text record as UTF-8, past a byte-order mark when the text starts with one. A
    // record reaching past the collection raises the byte array's end-of-data error.
    protected function read8bitXmlText(targetXmlName:String):String {
      var memory:ByteArray = DataSaverBin.instance.memoryba;
      memory.position = recordPosition(targetXmlName);
      var length:uint = memory.readUnsignedInt();
      if (length > memory.bytesAvailable) throw new RangeError("text record " + targetXmlName + " runs past the collection");
      var start:uint = memory.position;
      if (length >= 3 && memory.readUnsignedByte() == 0xEF && memory.readUnsignedByte() == 0xBB &&
          memory.readUnsignedByte() == 0xBF) {
        length -= 3;
      } else {
        memory.position = start;
      }
      return memory.readUTFBytes(length);
    }

    protected function resetLoaderQueue():void {
      if (loaderQueue == null) loaderQueue = new Vector.<String>();
      loaderQueue.length = 0;
      if (collectQueue == null) collectQueue = new Vector.<Object>();
      collectQueue.length = 0;
      if (loadBuffer == null) loadBuffer = new ByteArray();
      loadBuffer.clear();
      loadBuffer.position = 0;
      dropDecodeAhead();
    }

    protected function resetBitmapDatas():void {
      if (bitmapDatas != null) {
        for each (var key:String in keysOf(bitmapDatas)) resetBitmapData(key);
      }
      bitmapDatas = {};
    }

    protected function resetBitmapData(key:String):void {
      var bitmap:BitmapData = bitmapDatas[key] as BitmapData;
      if (bitmap == null) return;
      bitmap.dispose();
      delete bitmapDatas[key];
      bitmapDatas[key] = null;
    }

    // Disposes the images of a table; every key stays, holding null.
    protected function deleteImageObject(targetObject:Object):void {
      if (targetObject == null) return;
      for each (var key:String in keysOf(targetObject)) {
        var image:Image = targetObject[key] as Image;
        if (image != null) image.dispose();
        delete targetObject[key];
        targetObject[key] = null;
      }
    }

    protected function deletePointObject(targetObject:Object):void {
      if (targetObject == null) return;
      for each (var key:String in keysOf(targetObject)) {
        delete targetObject[key];
        targetObject[key] = null;
      }
    }

    // The keys of a table, taken before it is changed: a key deleted and set again during a walk over
    // the table would move and be met again or hide another.
    private static function keysOf(table:Object):Array {
      var keys:Array = [];
      for (var key:String in table) keys.push(key);
      return keys;
    }

    protected function deleteAtlasAndTexture(targetAtlas:TextureAtlas, targetTexture:Texture):void {
      if (targetAtlas != null) targetAtlas.dispose();
      if (targetTexture != null) targetTexture.dispose();
    }

    // Decodes the last queued image; an empty queue ends at once.
    protected function loadQueue():void {
      if (loaderQueue.length == 0) {
        queueFinished();
        return;
      }
      if (AppBase.instance.IS_PNG != 0 && aheadName == null && loaderQueue.length > 1) startDecodeAhead(loaderQueue[0]);
      currentQueueName = loaderQueue.pop();
      try {
        var memory:ByteArray = DataSaverBin.instance.memoryba;
        currentQueueDataLength = readRecordSize(currentQueueName);
        var index:uint = memory.position - 4;
        if (AppBase.instance.IS_PNG != 0) {
          loadBuffer.clear();
          loadBuffer.position = 0;
          loadBuffer = copyData(memory, index + 4, currentQueueDataLength);
          decodeImageFile(loadBuffer);
          return;
        }
        var width:int = memory.readInt();
        var height:int = memory.readInt();
        var pixels:ByteArray = copyData(memory, index + 12, currentQueueDataLength - 12);
        bitmapDatas[currentQueueName] = bitmapOfPixels(width, height, pixels);
      } catch (error:Error) {
        failLoad(currentQueueName, error.message);
        return;
      }
      imageDone();
    }

    // Starts decoding an image file of the collection (its bytes stay untouched until then); the
    // decode ends in imageDecoded with the bitmap, or in imageUndecodable. Here the loader decodes
    // it; a host without bitmaps decodes in its own way.
    protected function decodeImageFile(file:ByteArray):void {
      makeLoader();
      loader.contentLoaderInfo.addEventListener(Event.COMPLETE, imageLoadedHandler);
      loader.contentLoaderInfo.addEventListener(IOErrorEvent.IO_ERROR, imageFailedHandler);
      loader.loadBytes(file, loaderContext);
    }

    // Starts decoding the named image file ahead of its turn. A record that cannot be read is left to
    // its turn, which reports it.
    private function startDecodeAhead(name:String):void {
      var file:ByteArray;
      try {
        var size:uint = readRecordSize(name);
        var memory:ByteArray = DataSaverBin.instance.memoryba;
        file = copyData(memory, memory.position, size);
      } catch (error:Error) {
        return;
      }
      aheadName = name;
      decodeImageFileAhead(file);
    }

    // Hands an image file to a decoder on a worker, whose bitmap is kept while the decode is under
    // way. A host without the player's loading decodes every image in its turn only.
    protected function decodeImageFileAhead(file:ByteArray):void {
      aheadLoader = new Loader();
      var context:LoaderContext = new LoaderContext(false, ApplicationDomain.currentDomain, null);
      context.imageDecodingPolicy = "onLoad";
      context.allowCodeImport = true;
      aheadLoader.contentLoaderInfo.addEventListener(Event.COMPLETE, aheadLoadedHandler);
      aheadLoader.contentLoaderInfo.addEventListener(IOErrorEvent.IO_ERROR, aheadFailedHandler);
      aheadLoader.loadBytes(file, context);
    }

    private function aheadLoadedHandler(event:Event):void {
      var bitmap:BitmapData = Bitmap(aheadLoader.content).bitmapData;
      endAheadLoad();
      aheadBitmap = bitmap;
    }

    // The turn decodes the image itself and reports what is wrong with it.
    private function aheadFailedHandler(event:IOErrorEvent):void {
      endAheadLoad();
    }

    private function endAheadLoad():void {
      if (aheadLoader == null) return;
      aheadLoader.contentLoaderInfo.removeEventListener(Event.COMPLETE, aheadLoadedHandler);
      aheadLoader.contentLoaderInfo.removeEventListener(IOErrorEvent.IO_ERROR, aheadFailedHandler);
      aheadLoader.unloadAndStop(true);
      aheadLoader = null;
    }

    // Forgets the image decoded ahead: its turn's image has landed (sharing the decoded pixels), a new
    // queue starts or the load failed.
    private function dropDecodeAhead():void {
      endAheadLoad();
      if (aheadBitmap != null) aheadBitmap.dispose();
      aheadBitmap = null;
      aheadName = null;
    }

    // The image loader, made when the first image is loaded: a host without the player's loading (the
    // fuzz host) runs the rest of the loader without one.
    private function makeLoader():void {
      if (loader != null) return;
      loader = new Loader();
      loaderContext = new LoaderContext(false, ApplicationDomain.currentDomain, null);
      loaderContext.imageDecodingPolicy = "onDemand";
      loaderContext.allowCodeImport = true;
    }

    // The bitmap of a raw-pixel record (ARGB words, most significant byte first); a size the bitmaps
    // refuse, or pixels too few for it, raise an error.
    protected function bitmapOfPixels(width:int, height:int, pixels:ByteArray):Object {
      var bitmap:BitmapData = new BitmapData(width, height, true, 0xFFFFFFFF);
      bitmap.setPixels(new Rectangle(0, 0, width, height), pixels);
      return bitmap;
    }

    // The decoded image of the queue's current record: into the bitmap table, and on to the next
    // record 0.05 s later, or to the end of the queue.
    protected function imageDecoded(bitmap:Object):void {
      bitmapDatas[currentQueueName] = bitmap;
      if (currentQueueName == aheadName) dropDecodeAhead();
      loadBuffer.clear();
      loadBuffer.position = 0;
      if (loaderQueue.length != 0) {
        GlideMax.delayedCall(0.05, loadQueue);
        return;
      }
      queueFinished();
    }

    protected function imageUndecodable():void {
      failLoad(currentQueueName, "the image does not decode");
    }

    protected function collectImageQueue():void {
      collectQueueObject = collectQueue.pop();
      makeLoader();
      loader.contentLoaderInfo.addEventListener(Event.COMPLETE, imageBitmapDataLoadedHandler);
      loader.load(new URLRequest(String(collectQueueObject.file)), loaderContext);
    }

    protected function loadQueueFinish():void {
      loadBuffer.clear();
      loadBuffer.position = 0;
      if (allLoadedAssetCallback != null) allLoadedAssetCallback(allLoadedAssetArgument);
    }

    protected function collectImageD(name:String, path:String):void {
      var fullPath:String = savePrefix + "_assets/" + path;
      if (AppBase.instance.IS_PNG != 0) {
        ImageCollections.instance.loadTempFile(name, fullPath, collectImageCallback);
      } else {
        addImageToCollectQueue(name, ImageCollections.instance.getImageURLPath(fullPath));
      }
    }

    protected function collectTxtD(name:String, path:String):void {
      ImageCollections.instance.loadTempFile(name, savePrefix + "_assets/" + path, collectXMLCallback);
    }

    private function collectXMLCallback(targetName:String, targetBa:ByteArray):void {
      Console.instance.write("---collectXML [" + targetName + "] size:" + appendRecord(TEXT_RECORD, targetName, targetBa), -1, -1);
    }

    private function collectImageCallback(targetName:String, targetBa:ByteArray):void {
      Console.instance.write("---collectIMG [" + targetName + "] endp:" + appendRecord(IMAGE_RECORD, targetName, targetBa), -1, -1);
    }

    // Appends a record of the given kind holding the bytes; its byte count.
    private function appendRecord(kind:int, targetName:String, targetBa:ByteArray):uint {
      var collection:ByteArray = DataSaverBin.instance.savememoryba;
      collection.writeByte(kind);
      write8bitText(targetName, collection);
      collection.writeInt(targetBa.length);
      write8bitXmlText(targetBa, collection);
      return targetBa.length + 1 + targetName.length + 1 + 4;
    }

    private function imageBitmapDataLoadedHandler(event:Event):void {
      loader.contentLoaderInfo.removeEventListener(Event.COMPLETE, imageBitmapDataLoadedHandler);
      var width:int = int(loader.content.width);
      var height:int = int(loader.content.height);
      loadBuffer.clear();
      loadBuffer.position = 0;
      Bitmap(loader.content).bitmapData.copyPixelsToByteArray(new Rectangle(0, 0, width, height), loadBuffer);
      var collection:ByteArray = DataSaverBin.instance.savememoryba;
      collection.writeByte(IMAGE_RECORD);
      write8bitText(String(collectQueueObject.name), collection);
      collection.writeInt(loadBuffer.length + 12);
      collection.writeInt(width);
      collection.writeInt(height);
      collection.writeBytes(loadBuffer);
      imagesToCollect -= 1;
      Console.instance.write("---collectBitmapDataCallback [" + collectQueueObject.name + "] imagesToCollect:" +
                             imagesToCollect, -1, -1);
      if (imagesToCollect != 0) {
        collectImageQueue();
      } else {
        collectAndSave("");
      }
    }

    // The decoded bitmap is kept as it is: unloading drops the loader's content, not its bitmap, so
    // the table needs no copy of the picture.
    private function imageLoadedHandler(event:Event):void {
      removeDecodeListeners();
      var bitmap:BitmapData = Bitmap(loader.content).bitmapData;
      loader.unloadAndStop(true);
      imageDecoded(bitmap);
    }

    private function imageFailedHandler(event:IOErrorEvent):void {
      removeDecodeListeners();
      loader.unloadAndStop(true);
      imageUndecodable();
    }

    private function removeDecodeListeners():void {
      loader.contentLoaderInfo.removeEventListener(Event.COMPLETE, imageLoadedHandler);
      loader.contentLoaderInfo.removeEventListener(IOErrorEvent.IO_ERROR, imageFailedHandler);
    }

    // The end of one image of the raw-pixel form: the next one at once, or the end of the queue.
    private function imageDone():void {
      if (loaderQueue.length != 0) {
        loadQueue();
      } else {
        queueFinished();
      }
    }

    private function queueFinished():void {
      if (allLoadedContextCallback != null) {
        allLoadedContextCallback(allLoadedContextArgument);
      } else {
        loadQueueFinish();
      }
    }

    // Ends a load that cannot complete for the named record: the queue is dropped and the application
    // reopens the menu.
    protected function failLoad(record:String, reason:String):void {
      Console.instance.write("ERROR AssetBase loadQueue [" + record + "] " + reason, -1, -1);
      resetLoaderQueue();
      allLoadedContextCallback = null;
      AppBase.instance.assetsFailed();
    }

    // The size field of the named record, the collection positioned after it; a record that is missing
    // or runs past the collection is an error.
    private static function readRecordSize(name:String):uint {
      var memory:ByteArray = DataSaverBin.instance.memoryba;
      memory.position = recordPosition(name);
      var size:uint = memory.readInt();
      if (size > memory.bytesAvailable) throw new RangeError("the record runs past the collection");
      return size;
    }

    // The position of a record's length field; a name the collection does not hold is an error.
    private static function recordPosition(name:String):uint {
      var position:* = DataSaverBin.instance.pAssetIndexDict[name];
      if (position === undefined || position === null) throw new ArgumentError("no record " + name + " in the collection");
      return uint(position);
    }

    private function write8bitText(targetText:String, targetBA:ByteArray):void {
      var collection:ByteArray = DataSaverBin.instance.savememoryba;
      collection.writeByte(targetText.length);
      for (var i:int = 0; i < targetText.length; ++i) collection.writeByte(targetText.charCodeAt(i));
    }

    private function write8bitXmlText(targetText:ByteArray, targetBA:ByteArray):void {
      DataSaverBin.instance.savememoryba.writeBytes(targetText);
    }

    private function copyData(data:ByteArray, offset:uint = 0, length:uint = 0):ByteArray {
      var copy:ByteArray = new ByteArray();
      copy.writeBytes(data, offset, length);
      copy.position = 0;
      return copy;
    }
  }
}

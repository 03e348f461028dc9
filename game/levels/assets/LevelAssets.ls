// The asset loader of a level: it decodes the level's atlas images, makes a texture and an atlas of
// each, fills the image table (`childrenDict`: an image code to its image, the codes and their
// texture names from the level's `LevelImageTable`, with the atlases' pivots; a level with a
// background of its own gets it as `pozadi_graphics`, an opaque image of a texture decoded after the
// atlases) and has the root build the level scene; the level scene's end releases it all again.
// After a new GPU context it decodes the images once more and refills the same textures. One loader
// object per level start.
package pondwick.levels.assets {
  import pondwick.core.AppBase;
  import pondwick.core.DataSaverBin;
  import pondwick.core.PackedAnimations;
  import pondwick.core.SceneAssets;
  import quenby.utils.Console;
  import skylark.display.Image;
  import skylark.textures.Texture;
  import skylark.textures.TextureAtlas;

  public class LevelAssets extends AssetBase {
    public static var instance:LevelAssets;

    // The loader's class name and the level's scene id, which open its console lines.
    public var loaderName:String;
    public var sceneId:String;
    // The atlas images in queue order, and the textures and atlases made of them by name.
    public var atlasNames:Array;
    public var textures:Object = {};
    public var atlases:Object = {};
    public var childrenDict:Object;
    // The level's full-screen background image, for a level whose table names one.
    public var pozadi_graphics:Image;
    public var imageTable:LevelImageTable;
    // The codes of the group `createImages` made last.
    public var allObjArray:Array;

    public function LevelAssets(loaderName:String, sceneId:String, atlasNames:Array) {
      childrenDict = null;
      super();
      this.loaderName = loaderName;
      this.sceneId = sceneId;
      this.atlasNames = atlasNames;
      imageTable = LevelImageTable.of(sceneId);
      // "01vstavani" keeps its files under "01_vstavani/".
      savePrefix = sceneId.substr(0, 2) + "_" + sceneId.substr(2) + "/";
      childrenDict = {};
    }

    public static function init(assets:SceneAssets):void {
      Console.instance.write(assets.loaderName + " init", -1, -1);
      instance = new LevelAssets(assets.loaderName, assets.imageCollection, assets.atlasNames);
    }

    override public function imagesFromCollection():void {
      allLoadedAssetCallback = startScene;
      queueAtlases();
    }

    override protected function loadQueueFinish():void {
      report("loadQueueFinish", sceneId + " loadQueueFinish");
      // An atlas text that is missing, runs past the collection or is no XML ends the load like an
      // image record that does not decode; what was made stays for the level's end to release.
      var record:String;
      try {
        for each (var name:String in atlasNames) {
          record = name;
          var texture:Texture = createTexture(name);
          textures[name] = texture;
          record = name + "_xml";
          atlases[name] = createTextureAtlas(texture, record);
        }
        record = imageTable.background;
        if (record != null) textures[record] = createTexture(record);
      } catch (error:Error) {
        failLoad(record, error.message);
        return;
      }
      super.loadQueueFinish();
      stateAssets = 0;
      report("loadQueueFinished", "");
    }

    // The application was paused for the load; it runs again once the level scene is built.
    private function startScene(arg:String = null):void {
      report("startScene", sceneId + " startScene");
      createImages();
      AppBase.instance.resume();
      AppBase.instance.sRoot.createScene(sceneId);
    }

    // The images of the table, group by group from their atlases, each under its code with its
    // texture's pivot and the table's settings.
    public function createImages():void {
      report("createImages", "createImages");
      for (var index:int = 0; index < atlasNames.length && index < imageTable.groups.length; ++index) {
        var atlas:TextureAtlas = atlases[atlasNames[index]];
        allObjArray = imageTable.groups[index];
        for each (var code:String in allObjArray) {
          var textureName:String = imageTable.textureName(index, code);
          var image:Image = new Image(atlas.getTexture(textureName));
          image.name = code;
          image.pivotX = pivotOf(atlas.subTexturePivotsX, textureName);
          image.pivotY = pivotOf(atlas.subTexturePivotsY, textureName);
          var settings:Object = imageTable.imageSettings[code];
          for (var property:String in settings) image[property] = settings[property];
          childrenDict[code] = image;
        }
      }
      if (imageTable.background != null) {
        pozadi_graphics = new Image(textures[imageTable.background]);
        pozadi_graphics.blendMode = "none";
      }
    }

    // The texture name of an image code in one of the level's atlases; the empty name for a code its
    // table does not know.
    public function getTextureName(atlasName:String, objectName:String):String {
      return imageTable.textureName(atlasNames.indexOf(atlasName), objectName);
    }

    // A sub-texture's pivot on one axis; 0 where its atlas gives none.
    private static function pivotOf(pivots:Object, subTexture:String):Number {
      var pivot:Number = pivots[subTexture];
      return isNaN(pivot) ? 0 : pivot;
    }

    // Releases the images, atlases, textures, bitmaps and the level collection. It may come before
    // the textures were ever made (a failed load) and more than once: whatever exists is released once.
    public function end():void {
      Console.instance.write(loaderName + " end", -1, -1);
      endImages();
      endCollection();
    }

    public function endImages():void {
      Console.instance.write(loaderName + " endImages", -1, -1);
      deleteImageObject(childrenDict);
    }

    public function endCollection():void {
      report("endCollection", "");
      if (pozadi_graphics != null) pozadi_graphics.dispose();
      pozadi_graphics = null;
      if (imageTable.background != null) {
        deleteAtlasAndTexture(null, textures[imageTable.background]);
        textures[imageTable.background] = null;
      }
      for each (var name:String in atlasNames) {
        deleteAtlasAndTexture(atlases[name], textures[name]);
        atlases[name] = null;
        textures[name] = null;
      }
      resetBitmapDatas();
      releaseCollection();
      stateAssets = -1;
    }

    // Releases the level collection: fast memory gives its block up and the store empties it.
    protected function releaseCollection():void {
      DataSaverBin.instance.end();
    }

    // Decodes the atlas images again and refills the textures. Only a loaded level has textures to
    // refill: before that, the first load still runs and keeps its own completion.
    override public function skylarkContext3dCreated():void {
      if (stateAssets != 0) {
        Console.instance.write("skylarkContext3dCreated EMPTY", -1, -1);
        return;
      }
      allLoadedContextCallback = texturesContext3dCreated;
      queueAtlases();
    }

    private function texturesContext3dCreated(arg:String = null):void {
      report("texturesContext3dCreated", loaderName + " texturesContext3dCreated loaded");
      for each (var name:String in decodedNames()) textureContext3dCreated(name, textures[name]);
      allLoadedContextCallback = null;
      AppBase.instance.resume();
    }

    // The console line of a step, "" for none: the level's own where its table names one, else `usual`.
    private function report(step:String, usual:String):void {
      var line:String = imageTable.consoleLine(step, usual);
      if (line != "") Console.instance.write(line, -1, -1);
    }

    private function queueAtlases():void {
      resetLoaderQueue();
      for each (var name:String in decodedNames()) addImageToQueue(name);
      loadQueue();
    }

    // The images the loader decodes, in queue order: the atlases, then the background.
    private function decodedNames():Array {
      return imageTable.background == null ? atlasNames : atlasNames.concat([imageTable.background]);
    }

    // Builds the level's collection pack from its source folder: the level's animations (under its
    // folder) and the shared ones, inflated, then each atlas image and its XML text.
    public function collect():void {
      var animations:PackedAnimations = PackedAnimations.instance;
      for each (var animation:String in imageTable.animations) animations.loadAnimToCollection(savePrefix + animation, true);
      for each (animation in imageTable.sharedAnimations) animations.loadAnimToCollection(animation, true);
      if (imageTable.background != null) collectImageD(imageTable.background, imageTable.background + ".png");
      for each (var name:String in atlasNames) {
        collectImageD(name, imageTable.sourceFile(name) + ".png");
        collectTxtD(name + "_xml", imageTable.sourceFile(name) + ".xml");
      }
      imagesToCollect = decodedNames().length;
      collectAndSave(sceneId);
    }
  }
}

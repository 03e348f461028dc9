// A stand-in of the scenes' asset loaders with their real interface: `init` makes the loader of a
// scene's assets, `imagesFromCollection` uploads its textures; when they are ready (the next frame)
// it resumes the game and has the root create the scene.
package pondwick.core {
  import com.glidekit.GlideMax;
  import quenby.utils.Console;

  public class AssetLoader {
    public static var instance:AssetLoader;
    public var assets:SceneAssets;

    public function AssetLoader(assets:SceneAssets) {
      this.assets = assets;
    }

    public static function init(assets:SceneAssets):void {
      instance = new AssetLoader(assets);
    }

    public function imagesFromCollection():void {
      Console.instance.write("assets " + assets.loaderName);
      GlideMax.delayedCall(1, texturesReady, null, true);
    }

    private function texturesReady():void {
      AppBase.instance.resume();
      startScene();
    }

    public function startScene():void {
      AppBase.instance.sRoot.createScene(assets.imageCollection);
    }
  }
}

// The loaderInfo of the root movie's display objects: one LoaderInfo, made on first read and shared by
// every object under the root, describing the root movie; objects off the display list have none.
package {
  import lumio.display.LoaderInfo;
  import lumio.display.MovieClip;
  import lumio.display.Shape;
  import lumio.display.Sprite;

  public class loader_info_root extends MovieClip {
    public function loader_info_root() {
      var info:LoaderInfo = loaderInfo;
      trace("root: " + (info != null) + ", same on every read: " + (info == loaderInfo));
      trace("lmvVersion " + info.lmvVersion + ", size " + info.width + "x" + info.height +
            ", frameRate " + info.frameRate);
      trace("content is the root: " + (info.content == this) + ", domain set: " + (info.applicationDomain != null));

      var child:Sprite = new Sprite();
      var grandchild:Shape = new Shape();
      child.addChild(grandchild);
      trace("off the list: " + child.loaderInfo + ", " + grandchild.loaderInfo);
      addChild(child);
      trace("under the root: " + (child.loaderInfo == info) + ", " + (grandchild.loaderInfo == info));
      removeChild(child);
      trace("removed again: " + grandchild.loaderInfo);
      trace("stage: " + stage.loaderInfo);
    }
  }
}

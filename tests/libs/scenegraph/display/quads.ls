// Quads and images on the headless context: bounds in the parent's space with a negative scale,
// readjustSize, the nine-slice layout (corners keeping their size on screen at three quarters of the width, the
// centre collapsing to a sliver below the corners' size with the vertex count kept, the colour of
// vertex 0 given to a new layout), tiles from a negative offset cropped at the left edge, one grid
// clearing the other, images laid out as the quads made from their textures, and a texture set again
// changing nothing.
package {
  import lumio.display.Sprite;
  import lumio.geom.Rectangle;

  import skylark.core.Skylark;
  import skylark.display.Image;
  import skylark.display.Quad;
  import skylark.display.Stage;
  import skylark.rendering.Painter;
  import skylark.textures.SubTexture;
  import skylark.textures.Texture;

  public class quads extends Sprite {
    private var _painter:Painter;

    public function quads() {
      _painter = new Painter(stage.stage3Ds[0]);
      Skylark.withPainter(new Stage(64, 64), _painter);
      stage.stage3Ds[0].addEventListener("context3DCreate", onContext);
      stage.stage3Ds[0].requestContext3D("auto", "standard");
    }

    private function onContext(event:Object):void {
      var parent:skylark.display.Sprite = new skylark.display.Sprite();
      var quad:Quad = new Quad(50, 10);
      parent.addChild(quad);
      quad.x = 100;
      quad.scaleX = -2;
      trace("bounds at scaleX -2", quad.getBounds(parent), "own", quad.getBounds(quad));

      var texture:Texture = Texture.fromColor(40, 20);
      var fitted:Quad = Quad.fromTexture(texture);
      trace("fromTexture", fitted.width, fitted.height);
      fitted.readjustSize(0, -5);
      trace("readjustSize(0, -5)", fitted.width, fitted.height);
      fitted.readjustSize(10, 10);
      trace("readjustSize(10, 10)", fitted.width, fitted.height, "corner", fitted.getVertexPosition(3));

      // A 10-pixel border round the centre of a 40 x 20 texture.
      var panel:Image = new Image(texture);
      panel.color = 0x336699;
      panel.scale9Grid = new Rectangle(10, 5, 20, 10);
      trace("nine-slice vertices", panel.numVertices, "colour kept", panel.getVertexColor(35).toString(16));
      panel.scaleX = 0.75;
      trace("at three quarters: left column ends at", (panel.getVertexPosition(1).x * panel.scaleX).toFixed(4),
            "on screen, centre", (panel.getVertexPosition(5).x - panel.getVertexPosition(4).x).toFixed(4),
            "vertices", panel.numVertices);
      panel.scaleX = 0.25;
      trace("below the corners: vertices", panel.numVertices, "centre",
            (panel.getVertexPosition(5).x - panel.getVertexPosition(4).x).toFixed(4), "left column",
            (panel.getVertexPosition(1).x * panel.scaleX).toFixed(4));
      panel.scaleX = 1;

      var tiles:Image = new Image(Texture.fromColor(64, 64));
      tiles.tileGrid = new Rectangle(-10, 0, 0, 0);
      tiles.readjustSize(100, 64);
      trace("tiles from x -10:", tiles.numVertices / 4, "tiles, first spans", tiles.getVertexPosition(0).x, "to",
            tiles.getVertexPosition(1).x, "texture from", tiles.getTexCoords(0).x.toFixed(4));
      tiles.scale9Grid = new Rectangle(8, 8, 48, 48);
      trace("a scale9 grid clears the tiles:", tiles.tileGrid, tiles.numVertices);
      tiles.scale9Grid = null;
      trace("no grid: one quad", tiles.numVertices);

      // An image starts at its texture's frame size and shows what a quad of 100 x 100 given the same
      // texture and readjusted shows: the whole texture, framed, turned, of no width.
      var sheet:Texture = Texture.fromColor(64, 32);
      var framed:Texture = new SubTexture(sheet, new Rectangle(8, 4, 20, 10), false, new Rectangle(-2, -3, 26, 16));
      var turned:Texture = new SubTexture(sheet, new Rectangle(30, 0, 12, 30), false, null, true);
      for each (var shown:Texture in [texture, framed, turned, new SubTexture(sheet, new Rectangle(0, 0, 0, 8))]) {
        var image:Image = new Image(shown);
        var reference:Quad = Quad.fromTexture(shown);
        var matches:Boolean = image.width == reference.width && image.height == reference.height &&
                              image.numVertices == reference.numVertices;
        for (var v:int = 0; v < reference.numVertices; ++v) {
          // As texts, so that the NaN corners of a frame of no width compare.
          matches &&= String(image.getVertexPosition(v)) == String(reference.getVertexPosition(v)) &&
                      String(image.getTexCoords(v)) == String(reference.getTexCoords(v)) &&
                      image.getVertexColor(v) == reference.getVertexColor(v) &&
                      image.getVertexAlpha(v) == reference.getVertexAlpha(v);
        }
        trace("image of a", shown.frameWidth, "x", shown.frameHeight, "frame as the quad made from it:", matches,
              image.width, image.height, "corner", image.getVertexPosition(3));
      }

      var same:Image = new Image(texture);
      same.width = 80;
      same.texture = texture;
      trace("same texture again keeps the width", same.width);
    }
  }
}

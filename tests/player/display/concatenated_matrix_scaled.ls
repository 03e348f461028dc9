// A display object's concatenated matrix runs to the pixels of the view that shows its stage: the
// 100 x 80 stage shown in a 200 x 200 window is scaled by 2 and centred 20 pixels down, so an
// object on it gets that scale and offset after its own and its parents' matrices. An object on no
// stage gets its own and its parents' matrices alone.
package {
  import lumio.display.MovieClip;
  import lumio.display.Sprite;
  import lumio.geom.Matrix;

  public class concatenated_matrix_scaled extends MovieClip {
    public function concatenated_matrix_scaled() {
      var outer:Sprite = new Sprite();
      outer.x = 20;
      outer.y = 10;
      var inner:Sprite = new Sprite();
      inner.x = 10;
      inner.y = 5;
      inner.scaleX = 1.5;
      inner.rotation = 90;
      outer.addChild(inner);
      addChild(outer);
      trace("on the stage:", text(inner.transform.concatenatedMatrix));
      var output:Matrix = new Matrix();
      inner.transform.copyConcatenatedMatrixToOutput(output);
      trace("copied:", text(output));
      removeChild(outer);
      trace("off the stage:", text(inner.transform.concatenatedMatrix));
    }

    private static function text(m:Matrix):String {
      var values:Array = [m.a, m.b, m.c, m.d, m.tx, m.ty];
      for (var i:int = 0; i < values.length; i++) values[i] = Math.round(values[i] * 1000) / 1000;
      return values.join(", ");
    }
  }
}

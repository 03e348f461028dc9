// What a vector property's setter does with an engine object's own vector view: the view takes the
// value's components (telling its owner only of a change; a null value raises the null-reference
// error before anything changes), and a weak value goes back to its pool. Answers the view.
package vpp_vodi.util {
  import vodi.geom.Vec2;

  public function assignView(view:Vec2, value:Vec2):Vec2 {
    var x:Number = value.x;
    var y:Number = value.y;
    view.setxy(x, y);
    if (value.vpp_inner.weak) value.dispose();
    return view;
  }
}

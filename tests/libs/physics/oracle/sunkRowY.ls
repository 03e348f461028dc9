// The centre height of row `row` (0 at the bottom) of a pile of boxes of half height `halfHeight`
// standing on a face at height `top` (y grows downwards): the first row sunk into the face, and each
// row into the one below, by the slop, the library's resting depth. Two faces that only meet are no
// contact yet, so a pile set up touching gets its contacts one row a step while the rows above fall;
// the other engines' piles (OracleScenes.h) start within their contact skins instead.
package {
  import vodi.Config;

  public function sunkRowY(top:Number, halfHeight:Number, row:int):Number {
    return top - halfHeight + Config.collisionSlop - (2 * halfHeight - Config.collisionSlop) * row;
  }
}

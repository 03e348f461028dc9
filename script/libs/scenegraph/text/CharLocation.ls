// A glyph placed by a bitmap font's layout. Locations and the vectors holding them are lent from
// pools and all given back at once by rechargePool, so that a warm layout allocates nothing.
package skylark.text {
  internal class CharLocation {
    public var char:BitmapChar;
    public var scale:Number;
    public var x:Number;
    public var y:Number;

    private static var sInstancePool:Vector.<CharLocation>;
    private static var sVectorPool:Array = [];
    private static var sInstanceLoan:Vector.<CharLocation>;
    private static var sVectorLoan:Array = [];

    public function CharLocation(char:BitmapChar) {
      reset(char);
    }

    // x, y and scale keep their old values; the layout sets them.
    private function reset(char:BitmapChar):CharLocation {
      this.char = char;
      return this;
    }

    public static function instanceFromPool(char:BitmapChar):CharLocation {
      // Made at the first use: a class's own initialiser cannot make a vector of the class yet.
      if (sInstancePool == null) {
        sInstancePool = new Vector.<CharLocation>();
        sInstanceLoan = new Vector.<CharLocation>();
      }
      var instance:CharLocation = sInstancePool.length > 0 ? sInstancePool.pop() : new CharLocation(char);
      instance.reset(char);
      sInstanceLoan[sInstanceLoan.length] = instance;
      return instance;
    }

    public static function vectorFromPool():Vector.<CharLocation> {
      var vector:Vector.<CharLocation> = sVectorPool.length > 0 ? sVectorPool.pop() : new Vector.<CharLocation>();
      vector.length = 0;
      sVectorLoan[sVectorLoan.length] = vector;
      return vector;
    }

    public static function rechargePool():void {
      if (sInstanceLoan != null) {
        while (sInstanceLoan.length > 0) {
          var instance:CharLocation = sInstanceLoan.pop();
          instance.char = null;
          sInstancePool[sInstancePool.length] = instance;
        }
      }
      while (sVectorLoan.length > 0) {
        var vector:Vector.<CharLocation> = sVectorLoan.pop();
        vector.length = 0;
        sVectorPool[sVectorPool.length] = vector;
      }
    }
  }
}

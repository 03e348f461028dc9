// The size rule of BitmapData in a version-10 movie, over the sizes that bound the rules of each version.
package {
  import lumio.display.BitmapData;
  import lumio.display.MovieClip;

  public class bitmap_sizes_v10 extends MovieClip {
    public function bitmap_sizes_v10() {
      var sizes:Array = [[2880, 2880], [2881, 1], [1, 2881], [8191, 2048], [8191, 2049], [8192, 1], [4096, 4096]];
      for each (var size:Array in sizes) {
        try {
          var made:BitmapData = new BitmapData(size[0], size[1], false, 0);
          trace(size[0] + "x" + size[1] + ": " + made.width + "x" + made.height);
          made.dispose();
        } catch (e:Error) {
          trace(size[0] + "x" + size[1] + ": " + e);
        }
      }
    }
  }
}

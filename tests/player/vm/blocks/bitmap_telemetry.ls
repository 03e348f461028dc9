// Bitmap work a telemetry session hears of: two bitmaps made, a copy and a clipped draw into the
// first, a clone of it, and a graphics readback.
package {
  import lumio.display.BitmapData;
  import lumio.display.Shape;
  import lumio.geom.Point;
  import lumio.geom.Rectangle;

  var target:BitmapData = new BitmapData(8, 6);
  var source:BitmapData = new BitmapData(4, 4, false, 0xff0000);
  target.copyPixels(source, new Rectangle(1, 1, 2, 3), new Point(5, 2));
  target.draw(source, null, null, null, new Rectangle(0, 0, 3, 2));
  target.clone();
  trace(new Shape().graphics.readGraphicsData().length);
}

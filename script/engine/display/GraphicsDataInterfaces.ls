// Marker interfaces: what may be drawn (IBitmapDrawable) and the kinds of item a graphics data vector
// holds. They declare no members; drawGraphicsData sorts items by them.
package lumio.display {
  public interface IBitmapDrawable {
  }

  public interface IDrawCommand {
  }

  public interface IGraphicsData {
  }

  public interface IGraphicsFill {
  }

  public interface IGraphicsPath {
  }

  public interface IGraphicsStroke {
  }
}

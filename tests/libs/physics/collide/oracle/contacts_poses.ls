// The poses per pair kind of the compiled oracle run.
package {
  public const POSES_PER_KIND:int = 20000;
}

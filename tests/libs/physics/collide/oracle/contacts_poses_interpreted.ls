// The poses per pair kind of the interpreted oracle run: the same seeded poses, fewer of them, as the
// interpreter takes about ten times as long per pose and its results must only equal the compiled ones.
package {
  public const POSES_PER_KIND:int = 10000;
}

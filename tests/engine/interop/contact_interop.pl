#!/usr/bin/perl
# Handheld address records packed by the engine read with Palm::Address, and records that
# Palm::Address packs read by the engine. Argument: the folder of engine_contacttool.exe.
use strict;
use warnings;
use Palm::Address;

my $bin = shift or die "usage: contact_interop.pl BIN_DIR\n";
my ($passed, $failed) = (0, 0);
my @names = qw(name firstName company phone1 phone2 phone3 phone4 phone5 address city state
               zipCode country title custom1 custom2 custom3 custom4 note);

sub check {
    my ($ok, $what) = @_;
    if ($ok) { $passed++; print "ok - $what\n"; }
    else { $failed++; print "not ok - $what\n"; }
}

sub tool {
    open(my $fh, '-|', 'wine', "$bin/engine_contacttool.exe", @_) or die "cannot run engine_contacttool: $!\n";
    my @lines = map { s/\r?\n$//r } <$fh>;
    close($fh);
    check($? == 0, "engine_contacttool $_[0] exits 0");
    return @lines;
}

sub unescape { my ($s) = @_; $s =~ s/\\(.)/$1 eq 'r' ? "\r" : $1 eq 'n' ? "\n" : $1/ge; return $s; }

my $pdb = Palm::Address->new;

# --- the engine packs, Palm::Address reads.
my @hex = tool('pack');
check(@hex == 3, "three packed records");
my @expected = (
    { name => 'Lee', firstName => 'Anna May', company => 'Talqo', phone2 => '555-1',
      phone5 => 'anna@example.org', address => '1 Main St', city => 'Springfield',
      zipCode => '12345', title => 'Boss', custom2 => 'c2', note => "line one\nline two" },
    { company => 'Only Company' },
    { name => 'Ng', state => 'CA', country => 'US', custom4 => 'c4' },
);
my @displays = (1, 0, 0);
for my $i (0 .. $#expected) {
    my $data = pack("H*", $hex[$i] // '');
    my $rec = $pdb->ParseRecord(data => $data);
    my %got = map { defined $rec->{fields}{$_} ? ($_ => $rec->{fields}{$_}) : () } @names;
    my $want = join('|', map { "$_=$expected[$i]{$_}" } sort keys %{$expected[$i]});
    check(join('|', map { "$_=$got{$_}" } sort keys %got) eq $want, "record $i: fields as Palm::Address reads them");
    my $l = $rec->{phoneLabel};
    check("$l->{phone1}$l->{phone2}$l->{phone3}$l->{phone4}$l->{phone5}" eq "01724" && $l->{display} == $displays[$i],
          "record $i: phone labels and display phone");
    check(unpack("H*", $pdb->PackRecord($rec)) eq $hex[$i], "record $i: Palm::Address packs the same bytes");
}

# --- Palm::Address packs, the engine reads.
my @records = (
    { phoneLabel => { phone1 => 3, phone2 => 5, phone3 => 6, phone4 => 7, phone5 => 4, display => 2, reserved => 0 },
      fields => { name => 'Smith', firstName => 'Bob', company => 'Acme', phone3 => '555-6',
                  city => 'Ghent', note => "a\nb\nc", custom1 => 'x' } },
    { phoneLabel => { phone1 => 0, phone2 => 1, phone3 => 2, phone4 => 3, phone5 => 4, display => 0, reserved => 0 },
      fields => { company => 'Company Only' } },
    { phoneLabel => { phone1 => 0, phone2 => 0, phone3 => 0, phone4 => 0, phone5 => 0, display => 0, reserved => 0 },
      fields => {} },
);
for my $i (0 .. $#records) {
    my $r = $records[$i];
    my $hex = unpack("H*", $pdb->PackRecord({ %$r, fields => { %{$r->{fields}} } }));
    my %got = map { /^([^=]+)=(.*)$/ ? ($1 => unescape($2)) : () } tool('unpack', $hex);
    check(!exists $got{refused}, "record $i: the engine reads what Palm::Address packs");
    my $l = $r->{phoneLabel};
    check(join(',', map { $got{"label$_"} // '' } 1 .. 5) eq join(',', map { $l->{"phone$_"} } 1 .. 5)
          && ($got{display} // '') eq $l->{display}, "record $i: labels and display phone");
    my $ok = 1;
    for my $f (@names) {
        my $want = $r->{fields}{$f} // '';
        $want =~ s/\n/\r\n/g;
        $ok &&= ($got{$f} // '') eq $want;
    }
    check($ok, "record $i: every field, LF read as CR LF");
}

print "$passed passed, $failed failed\n";
exit($failed ? 1 : 0);

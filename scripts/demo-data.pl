#!/usr/bin/perl
# The demo's data besides the handheld folder (demo-handheld.pl): the sample mailbox, the
# changes a user makes on each side between two sessions, and what moved in a session.
#   demo-data.pl mailbox FILE USER             writes the sample mailbox file
#   demo-data.pl change-handheld FOLDER        changes, adds and deletes handheld records
#   demo-data.pl change-mailbox FILE           changes and adds GroupWise entries
#   demo-data.pl snapshot FOLDER FILE OUT      both sides, one line per record, into OUT
#   demo-data.pl moved BEFORE AFTER            what a session changed on each side
# The mailbox file is read and written without a journal (gwmailbox fold first).
use strict;
use warnings;
use JSON::PP;
use Palm::PDB;
use Palm::Address;

my %commands = (
    'mailbox' => \&write_mailbox,
    'change-handheld' => \&change_handheld,
    'change-mailbox' => \&change_mailbox,
    'snapshot' => \&snapshot,
    'moved' => \&moved,
);
my $command = shift @ARGV // '';
die "usage: see the head of demo-data.pl\n" unless $commands{$command};
$commands{$command}->(@ARGV);

# The fields that the default field map carries, as the books define them.
sub definitions {
    return [map { {name => $_, type => 1} }
            ('Last Name', 'First Name', 'Office Phone Number', 'Home Phone Number',
             'Cellular Phone Number', 'Fax Number', 'E-Mail Address', 'Address', 'City',
             'State', 'ZIP Code', 'Country', 'Title', 'Pager Number', 'Comments')];
}

sub entry {
    my ($first, $last, $phone, $email) = @_;
    my %fields = ('First Name' => $first, 'Last Name' => $last, 'Office Phone Number' => $phone);
    $fields{'E-Mail Address'} = $email if $email;
    return {name => "$first $last", kind => 1, changes => 2, fields => \%fields,
            ($email ? (email => $email) : ())};
}

sub write_mailbox {
    my ($file, $user) = @_;
    my $mailbox = {
        account => {userId => $user, displayName => 'Demo User', email => "$user\@example.org"},
        root => {fid => '1.', name => 'Demo User', type => 2, folders => []},
        addressBooks => [
            {name => 'Personal Address Book', kind => 1, fieldDefinitions => definitions(),
             entries => [entry('Nora', 'Quinn', '555-0201', 'nora@example.net'),
                         entry('Omar', 'Haddad', '555-0202', '')]},
            {name => 'Friends', kind => 1, fieldDefinitions => definitions(),
             entries => [entry('Lena', 'Park', '555-0203', 'lena@example.net')]},
        ],
        filters => [],
    };
    save_json($file, $mailbox);
    print "mailbox: 'Personal Address Book' with Nora Quinn and Omar Haddad, 'Friends' with Lena Park\n";
}

sub load_json {
    my ($file) = @_;
    open(my $in, '<:raw', $file) or die "$file: $!\n";
    local $/;
    return decode_json(<$in>);
}

sub save_json {
    my ($file, $data) = @_;
    open(my $out, '>:raw', $file) or die "$file: $!\n";
    print $out JSON::PP->new->canonical->pretty->encode($data);
    close($out);
}

sub find_record {
    my ($pdb, $first, $last) = @_;
    for my $rec (@{$pdb->{records}}) {
        my $f = $rec->{fields};
        return $rec if ($f->{firstName} // '') eq $first && ($f->{name} // '') eq $last;
    }
    die "no handheld record $first $last\n";
}

sub change_handheld {
    my ($dir) = @_;
    my $pdb = Palm::PDB->new;
    $pdb->Load("$dir/AddressDB.pdb");
    my $ann = find_record($pdb, 'Ann', 'Lee');
    $ann->{fields}{phone1} = '555-0199';
    $ann->{attributes}{dirty} = 1;
    my $paul = find_record($pdb, 'Paul', 'Moreau');
    $paul->{attributes}{expunged} = 1;
    my $tara = $pdb->append_Record;
    $tara->{fields}{name} = 'Byrne';
    $tara->{fields}{firstName} = 'Tara';
    $tara->{fields}{phone1} = '555-0105';
    $tara->{category} = 1;
    $tara->{attributes}{dirty} = 1;
    $pdb->Write("$dir/AddressDB.pdb");
    print "handheld: Ann Lee's work phone set to 555-0199, Tara Byrne added, Paul Moreau deleted\n";
}

sub change_mailbox {
    my ($file) = @_;
    my $mailbox = load_json($file);
    my ($book) = grep { $_->{name} eq 'Personal Address Book' } @{$mailbox->{addressBooks}};
    for my $e (@{$book->{entries}}) {
        my $f = $e->{fields};
        if (($f->{'Last Name'} // '') eq 'Lee') {
            $f->{'Office Phone Number'} = '555-0142';
            $e->{changes}++;
        }
    }
    push @{$book->{entries}}, entry('Vik', 'Rao', '555-0204', 'vik@example.net');
    save_json($file, $mailbox);
    print "GroupWise: Ann Lee's office phone set to 555-0142 (a conflict with the handheld), Vik Rao added\n";
}

sub snapshot {
    my ($dir, $file, $out) = @_;
    my @lines;
    my $pdb = Palm::PDB->new;
    $pdb->Load("$dir/AddressDB.pdb");
    my @names = map { $_->{name} } @{$pdb->{appinfo}{categories}};
    for my $rec (@{$pdb->{records}}) {
        next if $rec->{attributes}{expunged} || $rec->{attributes}{deleted};
        my $f = $rec->{fields};
        my ($phone, $email) = ('', '');
        for my $i (1 .. 5) {
            my $label = $rec->{phoneLabel}{"phone$i"} // $i - 1;
            $phone = $f->{"phone$i"} if $label == 0 && !$phone && defined $f->{"phone$i"};
            $email = $f->{"phone$i"} if $label == 4 && !$email && defined $f->{"phone$i"};
        }
        push @lines, join("\t", 'handheld', ($f->{firstName} // '') . ' ' . ($f->{name} // ''),
                          "category=" . ($names[$rec->{category}] // ''), "work=$phone",
                          "e-mail=$email", "note=" . ($f->{note} // ''));
    }
    my $mailbox = load_json($file);
    for my $book (@{$mailbox->{addressBooks}}) {
        for my $e (@{$book->{entries} // []}) {
            my $f = $e->{fields} // {};
            push @lines, join("\t", 'GroupWise', ($f->{'First Name'} // '') . ' ' . ($f->{'Last Name'} // ''),
                              "book=$book->{name}", "work=" . ($f->{'Office Phone Number'} // ''),
                              "e-mail=" . ($f->{'E-Mail Address'} // ''), "note=" . ($f->{Comments} // ''));
        }
    }
    open(my $o, '>', $out) or die "$out: $!\n";
    print $o "$_\n" for sort @lines;
    close($o);
}

sub read_snapshot {
    my ($file) = @_;
    open(my $in, '<', $file) or die "$file: $!\n";
    my %records;
    while (my $line = <$in>) {
        chomp $line;
        my ($side, $name, @fields) = split /\t/, $line;
        push @{$records{"$side\t$name"}}, join('  ', @fields);
    }
    return \%records;
}

sub moved {
    my ($before, $after) = @_;
    my $b = read_snapshot($before);
    my $a = read_snapshot($after);
    my %keys = map { $_ => 1 } (keys %$b, keys %$a);
    my $n = 0;
    for my $key (sort keys %keys) {
        my ($side, $name) = split /\t/, $key;
        my @was = @{$b->{$key} // []};
        my @now = @{$a->{$key} // []};
        next if join("\n", @was) eq join("\n", @now);
        $n++;
        if (!@was) {
            printf "  %-9s + %-14s %s\n", $side, $name, $_ for @now;
        } elsif (!@now) {
            printf "  %-9s - %-14s %s\n", $side, $name, $_ for @was;
        } else {
            printf "  %-9s ~ %-14s %s\n", $side, $name, $_ for @now;
            printf "  %-9s   %-14s (was %s)\n", '', '', $_ for @was;
        }
    }
    print "  nothing moved\n" unless $n;
}
